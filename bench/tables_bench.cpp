// The table engine on a full office (998 companies, 60 numeric and 20 text section records
// each), side by side with shapelib (DBF reads and writes) and Xbase64 (NDX build and seek)
// doing the same work: building every index, loading one declaration (all of a company's
// records from one seek, and section by section), a full scan, and an append that updates the
// index.
#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <unistd.h>
#include <xbase64/xbase64.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/table.h"

namespace fs = std::filesystem;
using mx::platform::NdxIndex;
using mx::platform::Table;

namespace {

// Every table holds records of these 998 companies. The load benchmarks expect kDatosPerCompany +
// kCaracPerCompany = 80 records per company.
constexpr int kCompanies = 998;
constexpr int kDatosPerCompany = 60;  // 30 section codes, two records each
constexpr int kCaracPerCompany = 20;  // 10 section codes, two records each
// Numeric value fields per SOCDATOS record, each 13 wide with 2 decimals, which makes a record 1 +
// 3 + 2 + 70 × 13 = 916 bytes.
constexpr int kValues = 70;
// At 19 records per key, the SOCTEXTO records carry 79 distinct CLAVE keys.
constexpr int kTextos = 1500;

struct Field {
  std::string name;
  char type;
  int length;
  int decimals;
};

// A dBASE III table written in one go: fill(i, record) writes record i's fields (after the
// deletion flag, which stays blank).
template <typename Fill>
void writeDbf(const fs::path& file, const std::vector<Field>& fields, int count, Fill fill) {
  // One byte for the deletion flag plus each field's width.
  int recordLength = 1;
  for (const auto& f : fields) recordLength += f.length;
  // A fixed 32-byte header, one 32-byte descriptor per field and the 0x0D terminator. The 72
  // SOCDATOS fields give 2337 bytes.
  const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1;
  std::string out(32, '\0');
  // Version byte of a dBASE III table without memo.
  out[0] = 0x03;
  out[1] = 119;
  out[2] = 12;
  out[3] = 31;
  // Record count, little-endian in bytes 4 to 7, followed by the header and record lengths as
  // 16-bit little-endian values.
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(count >> (8 * i));
  out[8] = static_cast<char>(headerLength & 0xFF);
  out[9] = static_cast<char>(headerLength >> 8);
  out[10] = static_cast<char>(recordLength & 0xFF);
  out[11] = static_cast<char>(recordLength >> 8);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    // The name goes at the start of the descriptor with NUL padding, the type letter at offset 11,
    // the width at 16 and the decimals at 17. The names used here are at most eight characters.
    std::memcpy(d.data(), f.name.data(), f.name.size());
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    out += d;
  }
  out += '\x0D';
  // A single record buffer, blanked before each fill so any field fill leaves alone stays blank.
  // fill starts after the flag byte.
  std::string rec(static_cast<std::size_t>(recordLength), ' ');
  for (int i = 0; i < count; ++i) {
    std::fill(rec.begin(), rec.end(), ' ');
    fill(i, rec.data() + 1);
    out += rec;
  }
  // End-of-file marker after the last record. The whole file goes out in one write.
  out += '\x1A';
  std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

const char* const kDatosCodes[] = {"B ", "PE", "I3", "D1", "A1", "A2", "A3", "A4", "A5", "A6",
                                   "L1", "L2", "L4", "L5", "L7", "P1", "P2", "P3", "C1", "C2",
                                   "C3", "R1", "R2", "E1", "E2", "F1", "F2", "G1", "G2", "H1"};
const char* const kCaracCodes[] = {"I1", "I2", "AD", "CE", "M1", "M2", "M3", "N1", "N2", "X1"};

std::vector<Field> datosFields() {
  std::vector<Field> f = {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}};
  for (int k = 1; k <= kValues; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "V%d", k);
    f.push_back({name, 'N', 13, 2});
  }
  return f;
}
std::vector<Field> caracFields() {
  return {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 78, 0}};
}

// The office: records entered company by company in a shuffled order, as years of work leave
// them, so that building an index has sorting to do.
class Office {
 public:
  Office() {
    dir_ = fs::temp_directory_path() / ("tables_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::vector<int> order(kCompanies);
    std::iota(order.begin(), order.end(), 1);
    // A fixed seed gives the same shuffled company order on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(19));
    writeDbf(dir_ / "SOCDATOS.DBF", datosFields(), kCompanies * kDatosPerCompany,
             [&](int i, char* r) {
               // Record i belongs to the (i / 60)-th company of the shuffled order, and j / 2
               // picks its code, so each code fills two adjacent records. For example, i = 125 is
               // the third company's j = 5, code "I3".
               int company = order[static_cast<std::size_t>(i / kDatosPerCompany)];
               int j = i % kDatosPerCompany;
               // The company three wide, then the code, filling EMPRESA and APARTADO. The NUL that
               // snprintf leaves at byte 5 is overwritten by the first value.
               std::snprintf(r, 6, "%3d%s", company, kDatosCodes[j / 2]);
               for (int k = 0; k < kValues; ++k) {
                 char v[16];
                 // Every value is below 100000 / 7, so it fits the 13-wide field. Company 5, j =
                 // 7, k = 0 gives 39812 / 7.0, written as 5687.43.
                 std::snprintf(v, sizeof v, "%13.2f", (company * 7919 + j * 31 + k) % 100000 / 7.0);
                 std::memcpy(r + 5 + 13 * k, v, 13);
               }
             });
    writeDbf(dir_ / "SOCCARAC.DBF", caracFields(), kCompanies * kCaracPerCompany,
             [&](int i, char* r) {
               int company = order[static_cast<std::size_t>(i / kCaracPerCompany)];
               int j = i % kCaracPerCompany;
               std::snprintf(r, 6, "%3d%s", company, kCaracCodes[j / 2]);
               // The first 40 of TEXTO's 78 characters are the letter 'A' + j, up to 'T' for j =
               // 19. The rest stays blank.
               std::memset(r + 5, 'A' + j, 40);
             });
    writeDbf(dir_ / "SOCEMPRE.DBF",
             {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 35, 0}, {"ESTADO", 'C', 2, 0}}, kCompanies,
             [&](int i, char* r) {
               char buf[8];
               // NUMERO comes from the shuffled order and NOMBRE begins "EMPRESA"; ESTADO stays
               // blank.
               std::snprintf(buf, sizeof buf, "%3d", order[static_cast<std::size_t>(i)]);
               std::memcpy(r, buf, 3);
               std::memcpy(r + 3, "EMPRESA", 7);
             });
    writeDbf(dir_ / "SOCTEXTO.DBF", {{"CLAVE", 'C', 2, 0}, {"TEXTO", 'C', 78, 0}}, kTextos,
             [&](int i, char* r) {
               // Each key covers 19 consecutive records, and keys rise in record order. For
               // example, i = 500 gives 500 / 19 = 26, so the key is "BA".
               r[0] = static_cast<char>('A' + i / 19 / 26 % 26);
               r[1] = static_cast<char>('A' + i / 19 % 26);
               std::memset(r + 2, 'T', 60);
             });
    // These .NDX files are the engine's own indexes, the ones the load and append benchmarks
    // attach.
    for (auto [table, expression] : kIndexes) {
      auto t = Table::open(dir_ / (std::string(table) + ".DBF"));
      t->buildIndex(dir_ / (std::string(table) + ".NDX"), expression);
    }
    // Xbase64 misreads indexes whose key length is not a multiple of 4, so its seeks run on
    // eight-character section keys (the company six wide), written by the index engine.
    auto wideKeys = [&](const char* name, int perCompany, const char* const* codes) {
      std::vector<mx::platform::IndexEntry> entries;
      for (int i = 0; i < kCompanies * perCompany; ++i) {
        char key[16];
        // The eight-character key uses the same order and code choice as the table files, so entry
        // i points at record i + 1, counting records from 1. The entries go in record order, not
        // key order.
        std::snprintf(key, sizeof key, "%6d%s", order[static_cast<std::size_t>(i / perCompany)],
                      codes[i % perCompany / 2]);
        entries.push_back({key, static_cast<std::uint32_t>(i + 1)});
      }
      NdxIndex::build(dir_ / name, "STR(EMPRESA,6)+APARTADO", mx::platform::KeyType::Character, 8,
                      std::move(entries));
    };
    wideKeys("SOCDATO8.NDX", kDatosPerCompany, kDatosCodes);
    wideKeys("SOCCARA8.NDX", kCaracPerCompany, kCaracCodes);
  }
  ~Office() { fs::remove_all(dir_); }
  fs::path file(const std::string& name) const { return dir_ / name; }

  // Each index's table and key expression, built once at setup and again on every pass of
  // BM_Ours_BuildAllIndexes.
  static constexpr std::pair<const char*, const char*> kIndexes[] = {
      {"SOCEMPRE", "NUMERO"},
      {"SOCCARAC", "str(EMPRESA)+APARTADO"},
      {"SOCDATOS", "str(EMPRESA)+APARTADO"},
      {"SOCTEXTO", "CLAVE"}};

 private:
  fs::path dir_;
};

// Built on first use and shared by every benchmark; its destructor removes the folder at exit.
Office& office() {
  static Office o;
  return o;
}

// The company a declaration load reads: walks through several so caches do not flatter.
int companyOf(std::int64_t iteration) {
  // 37 and 998 share no factor, so successive iterations visit all 998 companies before any
  // repeats. Iterations 0, 1 and 27 read companies 1, 38 and 2.
  return static_cast<int>(iteration * 37 % kCompanies) + 1;
}

// ---- Building every index -------------------------------------------------------------

void BM_Ours_BuildAllIndexes(benchmark::State& state) {
  Office& o = office();
  for (auto _ : state) {
    for (auto [table, expression] : Office::kIndexes) {
      auto t = Table::open(o.file(std::string(table) + ".DBF"));
      // The .OUR names keep the rebuilt indexes apart from the .NDX files the other benchmarks
      // attach. Each table is opened afresh, so opening counts in the time.
      t->buildIndex(o.file(std::string(table) + ".OUR"), expression);
    }
  }
}
BENCHMARK(BM_Ours_BuildAllIndexes)->Unit(benchmark::kMillisecond);

void BM_Xbase64_BuildAllIndexes(benchmark::State& state) {
  Office& o = office();
  // Xbase64 writes str(n) ten wide; the three-wide form gives the same five-character key.
  const std::pair<const char*, const char*> indexes[] = {{"SOCEMPRE", "NUMERO"},
                                                         {"SOCCARAC", "STR(EMPRESA,3)+APARTADO"},
                                                         {"SOCDATOS", "STR(EMPRESA,3)+APARTADO"},
                                                         {"SOCTEXTO", "CLAVE"}};
  for (auto _ : state) {
    for (auto [table, expression] : indexes) {
      // A fresh library object, table and index for each table on every pass, each closed before
      // the next.
      xbXBase x;
      xbDbf dbf(&x);
      dbf.AutoLockOff();
      if (dbf.OpenDatabase(o.file(std::string(table) + ".DBF").c_str()) != XB_NO_ERROR)
        return state.SkipWithError("Xbase64 cannot open the table");
      xbNdx ndx(&dbf);
      // CreateIndex makes the index file and ReIndex fills it from the records. Either failing
      // ends the benchmark.
      if (ndx.CreateIndex(o.file(std::string(table) + "_XB.NDX").c_str(), expression, 0, 1) !=
              XB_NO_ERROR ||
          ndx.ReIndex() != XB_NO_ERROR)
        return state.SkipWithError("Xbase64 cannot build the index");
      ndx.CloseIndex();
      dbf.CloseDatabase();
    }
  }
}
BENCHMARK(BM_Xbase64_BuildAllIndexes)->Unit(benchmark::kMillisecond);

// ---- Loading one declaration: seek a company, read every section record ---------------

void BM_Ours_DeclarationLoad(benchmark::State& state) {
  Office& o = office();
  auto datos = Table::open(o.file("SOCDATOS.DBF"));
  datos->attachIndex(o.file("SOCDATOS.NDX"));
  auto carac = Table::open(o.file("SOCCARAC.DBF"));
  carac->attachIndex(o.file("SOCCARAC.NDX"));
  std::int64_t records = 0, n = 0;
  mx::platform::Money sum;
  for (auto _ : state) {
    int company = companyOf(n++);
    char prefix[8];
    // A three-character prefix of the key. The seek lands on the company's first record, and its
    // 80 records lie together in key order, so each loop stops at another company's record or at
    // the end.
    std::snprintf(prefix, sizeof prefix, "%3d", company);
    for (datos->seek(prefix); !datos->eof() && datos->getNumber(1) == company; datos->skip()) {
      // Fields count from 1 here: 1 and 2 are EMPRESA and APARTADO, and 3 to 72 are the values.
      for (int k = 3; k <= kValues + 2; ++k) sum += datos->getMoney(k);
      ++records;
    }
    for (carac->seek(prefix); !carac->eof() && carac->getNumber(1) == company; carac->skip()) {
      benchmark::DoNotOptimize(carac->getText(3));
      ++records;
    }
  }
  benchmark::DoNotOptimize(sum);
  // A wrong count shows that a seek or a stop test missed records or ran past them.
  if (records != state.iterations() * (kDatosPerCompany + kCaracPerCompany))
    state.SkipWithError("wrong number of section records");
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Ours_DeclarationLoad)->Unit(benchmark::kMicrosecond);

void BM_Xbase64_DeclarationLoad(benchmark::State& state) {
  Office& o = office();
  xbXBase x;
  xbDbf datos(&x), carac(&x);
  datos.AutoLockOff();
  carac.AutoLockOff();
  xbNdx datosIx(&datos), caracIx(&carac);
  if (datos.OpenDatabase(o.file("SOCDATOS.DBF").c_str()) != XB_NO_ERROR ||
      carac.OpenDatabase(o.file("SOCCARAC.DBF").c_str()) != XB_NO_ERROR ||
      datosIx.OpenIndex(o.file("SOCDATO8.NDX").c_str()) != XB_NO_ERROR ||
      caracIx.OpenIndex(o.file("SOCCARA8.NDX").c_str()) != XB_NO_ERROR)
    return state.SkipWithError("Xbase64 cannot open the office");
  std::int64_t records = 0, n = 0;
  double sum = 0;
  char text[80];
  for (auto _ : state) {
    int company = companyOf(n++);
    char prefix[8];
    // Six wide, to prefix the eight-character keys of SOCDATO8.NDX and SOCCARA8.NDX.
    std::snprintf(prefix, sizeof prefix, "%6d", company);
    // Xbase64 counts fields from 0, so EMPRESA is field 0 and the values are 2 to 71. Reading goes
    // on while the key call returns XB_FOUND or XB_NO_ERROR and the record still belongs to the
    // company.
    for (int rc = datosIx.FindKey(prefix); (rc == XB_FOUND || rc == XB_NO_ERROR) &&
                                           datos.GetLongField(static_cast<xbShort>(0)) == company;
         rc = datosIx.GetNextKey()) {
      for (int k = 2; k < kValues + 2; ++k) sum += datos.GetDoubleField(static_cast<xbShort>(k));
      ++records;
    }
    for (int rc = caracIx.FindKey(prefix); (rc == XB_FOUND || rc == XB_NO_ERROR) &&
                                           carac.GetLongField(static_cast<xbShort>(0)) == company;
         rc = caracIx.GetNextKey()) {
      carac.GetField(static_cast<xbShort>(2), text);
      benchmark::DoNotOptimize(text);
      ++records;
    }
  }
  benchmark::DoNotOptimize(sum);
  if (records != state.iterations() * (kDatosPerCompany + kCaracPerCompany))
    state.SkipWithError("wrong number of section records");
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Xbase64_DeclarationLoad)->Unit(benchmark::kMicrosecond);

// ---- Loading one declaration section by section, as the entry screens do: a seek on each
// section key, then the records of that section ------------------------------------------

void BM_Ours_DeclarationLoadBySection(benchmark::State& state) {
  Office& o = office();
  auto datos = Table::open(o.file("SOCDATOS.DBF"));
  datos->attachIndex(o.file("SOCDATOS.NDX"));
  auto carac = Table::open(o.file("SOCCARAC.DBF"));
  carac->attachIndex(o.file("SOCCARAC.NDX"));
  std::int64_t records = 0, n = 0;
  mx::platform::Money sum;
  for (auto _ : state) {
    int company = companyOf(n++);
    char key[8];
    for (const char* code : kDatosCodes) {
      std::snprintf(key, sizeof key, "%3d%s", company, code);
      // seek tells whether the full key was found. After each skip the current key is compared
      // with the section's key, so both records of the section are read and the loop ends on the
      // next section's first record.
      for (bool on = datos->seek(key); on; datos->skip(), on = datos->currentKey() == key) {
        for (int k = 3; k <= kValues + 2; ++k) sum += datos->getMoney(k);
        ++records;
      }
    }
    for (const char* code : kCaracCodes) {
      std::snprintf(key, sizeof key, "%3d%s", company, code);
      for (bool on = carac->seek(key); on; carac->skip(), on = carac->currentKey() == key) {
        benchmark::DoNotOptimize(carac->getText(3));
        ++records;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  if (records != state.iterations() * (kDatosPerCompany + kCaracPerCompany))
    state.SkipWithError("wrong number of section records");
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Ours_DeclarationLoadBySection)->Unit(benchmark::kMicrosecond);

void BM_Xbase64_DeclarationLoadBySection(benchmark::State& state) {
  Office& o = office();
  xbXBase x;
  xbDbf datos(&x), carac(&x);
  datos.AutoLockOff();
  carac.AutoLockOff();
  xbNdx datosIx(&datos), caracIx(&carac);
  if (datos.OpenDatabase(o.file("SOCDATOS.DBF").c_str()) != XB_NO_ERROR ||
      carac.OpenDatabase(o.file("SOCCARAC.DBF").c_str()) != XB_NO_ERROR ||
      datosIx.OpenIndex(o.file("SOCDATO8.NDX").c_str()) != XB_NO_ERROR ||
      caracIx.OpenIndex(o.file("SOCCARA8.NDX").c_str()) != XB_NO_ERROR)
    return state.SkipWithError("Xbase64 cannot open the office");
  std::int64_t records = 0, n = 0;
  double sum = 0;
  char text[80], code[4];
  // A record is in the wanted section when the key call succeeded and both its company and its
  // two-character APARTADO match.
  auto inSection = [&](xbDbf& dbf, int rc, int company, const char* wanted) {
    if (rc != XB_FOUND && rc != XB_NO_ERROR) return false;
    if (dbf.GetLongField(static_cast<xbShort>(0)) != company) return false;
    dbf.GetField(static_cast<xbShort>(1), code);
    return std::memcmp(code, wanted, 2) == 0;
  };
  for (auto _ : state) {
    int company = companyOf(n++);
    char key[16];
    for (const char* c : kDatosCodes) {
      // The company six wide plus the code, making the full eight-character key of the wide
      // indexes.
      std::snprintf(key, sizeof key, "%6d%s", company, c);
      for (int rc = datosIx.FindKey(key); inSection(datos, rc, company, c);
           rc = datosIx.GetNextKey()) {
        for (int k = 2; k < kValues + 2; ++k) sum += datos.GetDoubleField(static_cast<xbShort>(k));
        ++records;
      }
    }
    for (const char* c : kCaracCodes) {
      std::snprintf(key, sizeof key, "%6d%s", company, c);
      for (int rc = caracIx.FindKey(key); inSection(carac, rc, company, c);
           rc = caracIx.GetNextKey()) {
        carac.GetField(static_cast<xbShort>(2), text);
        benchmark::DoNotOptimize(text);
        ++records;
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  if (records != state.iterations() * (kDatosPerCompany + kCaracPerCompany))
    state.SkipWithError("wrong number of section records");
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Xbase64_DeclarationLoadBySection)->Unit(benchmark::kMicrosecond);

// ---- Full scan: every record and every value of the numeric sections ------------------

void BM_Ours_FullScan(benchmark::State& state) {
  Office& o = office();
  // No index is attached, so goTop and skip follow record order over all 59880 records.
  auto datos = Table::open(o.file("SOCDATOS.DBF"));
  mx::platform::Money sum;
  std::int64_t records = 0;
  for (auto _ : state) {
    for (datos->goTop(); !datos->eof(); datos->skip()) {
      for (int k = 3; k <= kValues + 2; ++k) sum += datos->getMoney(k);
      ++records;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Ours_FullScan)->Unit(benchmark::kMillisecond);

void BM_Shapelib_FullScan(benchmark::State& state) {
  Office& o = office();
  DBFHandle h = DBFOpen(o.file("SOCDATOS.DBF").c_str(), "rb");
  if (!h) return state.SkipWithError("shapelib cannot open the table");
  double sum = 0;
  std::int64_t records = 0;
  for (auto _ : state) {
    // Shapelib counts records and fields from 0; the record count is read again on each pass.
    int count = DBFGetRecordCount(h);
    for (int i = 0; i < count; ++i) {
      for (int k = 2; k < kValues + 2; ++k) sum += DBFReadDoubleAttribute(h, i, k);
      ++records;
    }
  }
  DBFClose(h);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Shapelib_FullScan)->Unit(benchmark::kMillisecond);

void BM_Xbase64_FullScan(benchmark::State& state) {
  Office& o = office();
  xbXBase x;
  xbDbf datos(&x);
  datos.AutoLockOff();
  if (datos.OpenDatabase(o.file("SOCDATOS.DBF").c_str()) != XB_NO_ERROR)
    return state.SkipWithError("Xbase64 cannot open the table");
  double sum = 0;
  std::int64_t records = 0;
  for (auto _ : state) {
    // Reads in record order until GetNextRecord returns anything but XB_NO_ERROR.
    for (int rc = datos.GetFirstRecord(); rc == XB_NO_ERROR; rc = datos.GetNextRecord()) {
      for (int k = 2; k < kValues + 2; ++k) sum += datos.GetDoubleField(static_cast<xbShort>(k));
      ++records;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(records);
}
BENCHMARK(BM_Xbase64_FullScan)->Unit(benchmark::kMillisecond);

// ---- Append: a new text section record, its key written, the index kept up to date ----

// Each append benchmark works on its own copy of the text sections and their index.
fs::path copyOf(const char* table, const char* ndx, const std::string& tag) {
  // Copies the table, and its index when ndx is given, to names made from tag, overwriting any
  // earlier copies. Returns the table copy.
  Office& o = office();
  fs::path dbf = o.file(tag + ".DBF");
  fs::copy_file(o.file(std::string(table) + ".DBF"), dbf, fs::copy_options::overwrite_existing);
  if (ndx) fs::copy_file(o.file(ndx), o.file(tag + ".NDX"), fs::copy_options::overwrite_existing);
  return dbf;
}

void BM_Ours_AppendWithIndex(benchmark::State& state) {
  fs::path dbf = copyOf("SOCCARAC", "SOCCARAC.NDX", "OURAPP");
  auto carac = Table::open(dbf);
  carac->attachIndex(office().file("OURAPP.NDX"));
  std::int64_t n = 0;
  for (auto _ : state) {
    // Each iteration appends one I1 record for the next company from companyOf, so the table and
    // its attached index grow throughout the run.
    carac->appendBlank();
    carac->put(1, static_cast<double>(companyOf(n++)));
    carac->put(2, "I1");
    carac->put(3, "TEXTO DE LA SECCION");
    carac->unlockAll();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ours_AppendWithIndex)->Unit(benchmark::kMicrosecond);

void BM_Xbase64_AppendWithIndex(benchmark::State& state) {
  // No index is copied: Xbase64 builds XBXAPP.NDX from the copy before the loop, so the build
  // stays out of the time.
  fs::path dbf = copyOf("SOCCARAC", nullptr, "XBXAPP");
  xbXBase x;
  xbDbf carac(&x);
  carac.AutoLockOff();
  xbNdx ndx(&carac);
  if (carac.OpenDatabase(dbf.c_str()) != XB_NO_ERROR ||
      ndx.CreateIndex(office().file("XBXAPP.NDX").c_str(), "STR(EMPRESA,3)+APARTADO", 0, 1) !=
          XB_NO_ERROR ||
      ndx.ReIndex() != XB_NO_ERROR)
    return state.SkipWithError("Xbase64 cannot open the table");
  std::int64_t n = 0;
  for (auto _ : state) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", companyOf(n++));
    carac.BlankRecord();
    // EMPRESA is passed as three-wide text.
    carac.PutField(static_cast<xbShort>(0), number);
    carac.PutField(static_cast<xbShort>(1), "I1");
    carac.PutField(static_cast<xbShort>(2), "TEXTO DE LA SECCION");
    // Appends the record that BlankRecord cleared and PutField filled.
    if (carac.AppendRecord() != XB_NO_ERROR) return state.SkipWithError("append failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xbase64_AppendWithIndex)->Unit(benchmark::kMicrosecond);

void BM_Shapelib_Append(benchmark::State& state) {
  fs::path dbf = copyOf("SOCCARAC", nullptr, "SHPAPP");
  DBFHandle h = DBFOpen(dbf.c_str(), "rb+");
  if (!h) return state.SkipWithError("shapelib cannot open the table");
  std::int64_t n = 0;
  for (auto _ : state) {
    // Writing at the record number equal to the count adds a new record. Shapelib keeps no index
    // here.
    int r = DBFGetRecordCount(h);
    DBFWriteIntegerAttribute(h, r, 0, companyOf(n++));
    DBFWriteStringAttribute(h, r, 1, "I1");
    DBFWriteStringAttribute(h, r, 2, "TEXTO DE LA SECCION");
  }
  DBFClose(h);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Shapelib_Append)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
