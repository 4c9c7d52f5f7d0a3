/*
 * Builds this year's tables from last year's installation and puts them over the working files.
 * importTables reads last year's three tables whole and builds new images from them: companies
 * with their periods moved on and their states blanked, text sections, and figure sections whose
 * last-year values move into previous-year records. Fields are matched by name across the years
 * and converted by convert. LIBROS is then derived from the new company image. NewFiles writes
 * each image, and its index when it has a key, under temporary names, then renames them over the
 * real files; its destructor removes any file still not moved.
 */
#include "utilities/year_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/date.h"
#include "platform/dbf_field.h"
#include "platform/dbf_image.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/table.h"
#include "store/tables.h"

namespace mx::util {

namespace fs = std::filesystem;
using platform::Date;
using platform::DbfImage;
using platform::FieldDef;
using platform::FieldType;
using platform::TableError;

namespace {

// LIBROS has no table slot; it is built from the new companies and written without an index.
constexpr std::string_view kLibros = "LIBROS.DBF";
// Where the new files are built: "SOCEMPRE.IMP" for a table, "SOCEMPRE.IMX" for its index.
constexpr std::string_view kTableSuffix = ".IMP";
constexpr std::string_view kIndexSuffix = ".IMX";
// The fields of LIBROS, for use outside the program.
const std::vector<std::string> kLibrosFields = {
    "NOMBRE", "NIF", "CODIGVIA", "NOMBRVIA", "NUMERVIA", "CODIGPOS", "MUNIC", "PERFIN", "HOJA"};

// Linear search of the table list; asking for a slot that is not listed throws a logic error.
const store::TableInfo& tableInfo(int slot) {
  for (const store::TableInfo& info : store::tableInfos())
    if (info.slot == slot) return info;
  throw std::logic_error("no table in slot " + std::to_string(slot));
}

// Example: "SOCEMPRE.DBF" gives "SOCEMPRE"; with no dot, find gives npos and the whole name is
// returned.
std::string stem(std::string_view file) {
  return std::string(file.substr(0, file.find('.')));
}

// A value stored in field `from` of last year's table, in the form of field `to` of this
// year's. Fields of different types do not match and give a blank.
std::string convert(const FieldDef& from, std::string_view stored, const FieldDef& to,
                    const fs::path& file) {
  if (from.type == to.type && from.length == to.length && from.decimals == to.decimals)
    return std::string(stored);
  // A type change cannot be converted, so the field is left as blanks of the new length.
  if (from.type != to.type) return std::string(static_cast<std::size_t>(to.length), ' ');
  // Same type but a different size: a number is decoded and encoded again (throwing when it does
  // not fit), and any other type is padded or cut by encodeText.
  if (to.type == FieldType::Numeric) {
    const auto number =
        platform::encodeNumber(platform::decodeDecimal(stored), to.length, to.decimals);
    if (!number)
      throw TableError(TableError::Kind::BadArgument, file,
                       "a value of " + from.name + " does not fit this year's field");
    return *number;
  }
  return platform::encodeText(stored, to.length);
}

struct Pair {
  int from;
  int to;
};

// The fields of `to` found by name in `from`.
std::vector<Pair> pairsByName(const DbfImage& from, const DbfImage& to) {
  // Only this year's fields are walked, and fieldNumber returns 0 for an absent name. So a field
  // new this year stays blank from appendBlank, and a field dropped this year is ignored.
  std::vector<Pair> pairs;
  for (int i = 1; i <= static_cast<int>(to.fields().size()); ++i)
    if (const int j = from.fieldNumber(to.fields()[i - 1].name); j > 0) pairs.push_back({j, i});
  return pairs;
}

void copyFields(const DbfImage& from, std::uint32_t n, DbfImage& to, std::uint32_t m,
                const std::vector<Pair>& pairs, const fs::path& file) {
  for (const Pair& p : pairs)
    to.set(m, p.to,
           convert(from.fields()[p.from - 1], from.field(n, p.from), to.fields()[p.to - 1], file));
}

// fieldNumber gives 0 for a missing name, reported as a bad header naming that field.
int requiredField(const DbfImage& table, std::string_view name, const fs::path& file) {
  const int n = table.fieldNumber(name);
  if (n == 0) throw TableError(TableError::Kind::BadHeader, file, "no field " + std::string(name));
  return n;
}

// Field 1 of record n is read as the company number; in buildFigures that field holds the
// converted EMPRESA.
int companyOf(const DbfImage& table, std::uint32_t n) {
  return static_cast<int>(platform::decodeNumber(table.field(n, 1)));
}

// ---- Companies -------------------------------------------------------------------------

Date later(Date date, long days) {
  // An empty date stays empty; any other date moves by a count of days.
  return date.empty() ? date : Date::fromJulian(date.julian() + days);
}

DbfImage buildCompanies(const DbfImage& old, const fs::path& file) {
  DbfImage companies(store::empreFields());
  const std::vector<Pair> pairs = pairsByName(old, companies);
  const int perini = companies.fieldNumber("PERINI");
  const int perfin = companies.fieldNumber("PERFIN");
  const int periodo = companies.fieldNumber("PERIODO");
  const Date leapLimit = Date::fromYmd(2016, 2, 28);
  const Date yearStart = Date::fromYmd(2019, 1, 1);
  const Date yearEnd = Date::fromYmd(2019, 12, 31);
  for (std::uint32_t n = 1; n <= old.count(); ++n) {
    // Deleted records are skipped, so the new table has no gaps to carry over.
    if (old.deleted(n)) continue;
    const std::uint32_t m = companies.appendBlank();
    copyFields(old, n, companies, m, pairs, file);
    Date start = platform::decodeDate(companies.field(m, perini));
    Date end = platform::decodeDate(companies.field(m, perfin));
    // Example: a start of 2018-01-01 grows 365 days to 2019-01-01, which equals yearStart. The end
    // then becomes 2019-12-31 and PERIODO becomes "1". A start on or before 2016-02-28 grows 366
    // days.
    const long grow = !start.empty() && start <= leapLimit ? 366 : 365;
    start = later(start, grow);
    end = later(end, 365);
    if (start == yearStart) {
      end = yearEnd;
      companies.set(m, periodo, "1");
    }
    companies.set(m, perini, start.toDbf());
    companies.set(m, perfin, end.toDbf());
    // Each of the four state fields is set to two blanks.
    for (const char* state : {"ESTADO", "CUENTA", "MEMORIA", "CARACTER"})
      companies.set(m, companies.fieldNumber(state), "  ");
  }
  return companies;
}

DbfImage buildBooks(const DbfImage& companies) {
  std::vector<FieldDef> fields;
  for (const std::string& name : kLibrosFields)
    fields.push_back(companies.fields()[companies.fieldNumber(name) - 1]);
  DbfImage books(fields);
  const std::vector<Pair> pairs = pairsByName(companies, books);
  for (std::uint32_t n = 1; n <= companies.count(); ++n)
    copyFields(companies, n, books, books.appendBlank(), pairs, kLibros);
  return books;
}

// ---- Text sections -----------------------------------------------------------------------

// Characters a to b (1-based, both included) of a TEXTO.
std::string_view span(std::string_view text, int a, int b) {
  // Example: span(t, 7, 14) is the eight characters from index 6. There is no bounds check, so
  // callers pad the text first.
  return text.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

// This year's layout of the characteristics of the declaration, from last year's records.
std::string firstCharacteristics(std::string_view t) {
  // Characters are picked by fixed position: t[1] and t[5] become blanks, and t[3] becomes '+'
  // when it is '1' or '2', otherwise a blank. Each staff figure is written twice, so both years
  // start with last year's value. A fixed text closes the result. Reads up to character 69.
  std::string n;
  n += t[0];
  n += ' ';
  n += t[2];
  n += t[3] == '1' || t[3] == '2' ? '+' : ' ';
  n += t[4];
  n += ' ';
  n += span(t, 7, 14);
  n += span(t, 15, 20);  // average fixed staff, this year and last year
  n += span(t, 15, 20);
  n += span(t, 27, 32);  // average non-fixed staff, this year and last year
  n += span(t, 27, 32);
  n += " 8  ";
  n += span(t, 43, 46);
  n += ' ';
  n += t[47];
  n += ' ';
  n += span(t, 50, 52);
  n += t[52];
  n += "    ";
  n += span(t, 58, 69);
  n += "30-03-20";
  return n;
}

void convertCharacteristics(DbfImage& texts, const std::vector<std::uint32_t>& records) {
  // Field 3 is the text field of the characteristics records.
  const int field = 3;
  const auto width = static_cast<std::size_t>(texts.fields()[field - 1].length);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string old(texts.field(records[i], field));
    // Padding to at least kTextWidth keeps every span inside the string.
    old.resize(std::max<std::size_t>(width, store::kTextWidth), ' ');
    std::string now;
    // The first I3 record of a company is laid out again. The second keeps characters 31 to 60 of
    // its old text. Any later record is written from an empty string.
    if (i == 0)
      now = firstCharacteristics(old);
    else if (i == 1)
      now = span(old, 31, 60);  // last year's staff figures become the previous year's
    texts.set(records[i], field, platform::encodeText(now, static_cast<int>(width)));
  }
}

DbfImage buildTexts(const DbfImage& old, const fs::path& file) {
  DbfImage texts(store::caracFields());
  const std::vector<Pair> pairs = pairsByName(old, texts);
  const int code = requiredField(old, "APARTADO", file);
  // EMPRESA is only checked to exist.
  requiredField(old, "EMPRESA", file);
  using Pick = bool (*)(std::string_view);
  const Pick passes[] = {
      [](std::string_view c) { return c[0] == 'I' && c != "IG"; },
      [](std::string_view c) { return c[0] == 'P'; },
      [](std::string_view c) { return c[0] == 'T'; },
  };
  // Keyed by company number; each company's I3 records are kept in the order they were appended.
  std::map<int, std::vector<std::uint32_t>> characteristics;
  for (const Pick pick : passes) {
    for (std::uint32_t n = 1; n <= old.count(); ++n) {
      if (old.deleted(n)) continue;
      // The code is made two characters wide, so c[0] in the picks always exists.
      const std::string section = platform::encodeText(old.field(n, code), 2);
      if (!pick(section)) continue;
      const std::uint32_t m = texts.appendBlank();
      copyFields(old, n, texts, m, pairs, file);
      if (section == "I3") characteristics[companyOf(texts, m)].push_back(m);
    }
  }
  for (const auto& [company, records] : characteristics) convertCharacteristics(texts, records);
  return texts;
}

// ---- Numeric sections --------------------------------------------------------------------

using Slots = std::vector<std::string>;  // the stored values of slots 1 to 70 of a record

struct Group {
  std::vector<std::uint32_t> records;
};

// Last year's figures of a section moved to this year's previous-year records. `o` holds the
// records as they came, `n` what they become; records are 0-based here, slots 1-based.
class SectionMove {
 public:
  SectionMove(const std::vector<Slots>& old, std::vector<Slots>& now, const std::string& zero)
      : o_(old), n_(now), zero_(zero) {}
  void move(int to, int toSlot, int from, int fromSlot, int count) {
    for (int i = 0; i < count; ++i) n_[to][toSlot - 1 + i] = o_[from][fromSlot - 1 + i];
  }
  void zero(int record, int first, int last) {
    for (int s = first; s <= last; ++s) n_[record][s - 1] = zero_;
  }

 private:
  // References only: the caller keeps both vectors and the zero text alive while the object is
  // used.
  const std::vector<Slots>& o_;
  std::vector<Slots>& n_;
  const std::string& zero_;
};

// Records per company of the sections the import moves; 0 for a section copied as it is.
std::size_t recordsOf(std::string_view code) {
  // Codes are two characters, so section B is "B ".
  if (code == "B " || code == "EC") return 4;
  if (code == "PE" || code == "M1" || code == "M2" || code == "M3" || code == "M4" ||
      code == "M5" || code == "M6")
    return 2;
  return 0;
}

void moveSection(std::string_view code, SectionMove& s) {
  if (code == "B ") {
    // Records 1 and 2 (0-based 0 and 1) move to records 2 and 3, then the first two are zeroed in
    // every slot.
    s.move(2, 1, 0, 1, store::kValueSlots);
    s.move(3, 1, 1, 1, store::kValueSlots);
    s.zero(0, 1, store::kValueSlots);
    s.zero(1, 1, store::kValueSlots);
  } else if (code == "EC") {
    // The reverse direction: records 2 and 3 move to 0 and 1 over 60 slots, and record 3 is zeroed
    // only in slots 1 to 50.
    s.move(0, 1, 2, 1, 60);
    s.move(1, 1, 3, 1, 60);
    s.zero(2, 1, 60);
    s.zero(3, 1, 50);
  } else if (code == "M1") {
    s.move(1, 1, 0, 1, 33);
    s.zero(1, 34, 60);
    s.zero(0, 1, 60);
  } else if (code == "M2") {
    // In both records, slots 24–29 shift to 19–24 and 35–40 to 30–35. Record 1 also takes record
    // 0's old slots 1–18, which record 0 then loses.
    s.zero(0, 1, 18);
    s.move(0, 19, 0, 24, 6);
    s.zero(0, 25, 29);
    s.move(0, 30, 0, 35, 6);
    s.zero(0, 36, 61);
    s.move(1, 1, 0, 1, 18);
    s.move(1, 19, 1, 24, 6);
    s.zero(1, 25, 29);
    s.move(1, 30, 1, 35, 6);
    s.zero(1, 36, 61);
  } else if (code == "M3") {
    s.move(1, 1, 0, 1, 12);
    s.zero(1, 13, 60);
    s.zero(0, 1, 60);
  } else if (code == "M4" || code == "M5" || code == "M6") {
    s.move(1, 1, 0, 1, 60);
    s.zero(0, 1, 60);
  } else if (code == "PE") {
    s.move(1, 1, 0, 1, 50);    // profit and loss lines
    s.move(1, 51, 0, 51, 13);  // distribution of the result
    s.zero(0, 1, 63);
  }
}

DbfImage buildFigures(const DbfImage& old, const fs::path& file) {
  DbfImage figures(store::datosFields());
  const auto& newFields = figures.fields();
  const int oldCompany = requiredField(old, "EMPRESA", file);
  const int oldCode = requiredField(old, "APARTADO", file);
  // Zero is encoded in the form of field 3 (slot 1) and is written into every slot.
  const std::string zero =
      *platform::encodeNumber(platform::Decimal(0), newFields[2].length, newFields[2].decimals);
  // Slot k is field k + 2 in both years; a slot last year's table lacks reads as zero.
  const int oldSlots = std::min<int>(store::kValueSlots, static_cast<int>(old.fields().size()) - 2);
  // Every slot read is checked before any record is built, so a wrong header throws first.
  for (int k = 1; k <= oldSlots; ++k)
    if (old.fields()[k + 1].type != FieldType::Numeric)
      throw TableError(TableError::Kind::BadHeader, file,
                       "value field " + std::to_string(k) + " is not a number");

  using Pick = bool (*)(std::string_view);
  // Pass order B, EC, M, PE sets the output order; any other code is dropped.
  const Pick passes[] = {
      [](std::string_view c) { return c[0] == 'B'; },
      [](std::string_view c) { return c == "EC"; },
      [](std::string_view c) { return c[0] == 'M'; },
      [](std::string_view c) { return c == "PE"; },
  };
  std::map<std::pair<int, std::string>, Group> groups;
  for (const Pick pick : passes) {
    for (std::uint32_t n = 1; n <= old.count(); ++n) {
      if (old.deleted(n)) continue;
      const std::string code = platform::encodeText(old.field(n, oldCode), 2);
      if (!pick(code)) continue;
      const std::uint32_t m = figures.appendBlank();
      figures.set(
          m, 1,
          convert(old.fields()[oldCompany - 1], old.field(n, oldCompany), newFields[0], file));
      figures.set(m, 2, code);
      for (int k = 1; k <= store::kValueSlots; ++k)
        figures.set(m, k + 2,
                    k <= oldSlots ? convert(old.fields()[k + 1], old.field(n, k + 2),
                                            newFields[static_cast<std::size_t>(k + 1)], file)
                                  : zero);
      // Only sections that are moved are grouped, keyed by company number and code.
      if (recordsOf(code) > 0) groups[{companyOf(figures, m), code}].records.push_back(m);
    }
  }

  for (auto& [key, group] : groups) {
    const std::string& code = key.second;
    // A section is always written complete: missing records are added, as zeros.
    while (group.records.size() < recordsOf(code)) {
      const std::uint32_t m = figures.appendBlank();
      // An added record takes the company field of the group's first record; it is appended at the
      // end of the image, not beside its group.
      figures.set(m, 1, figures.field(group.records.front(), 1));
      figures.set(m, 2, code);
      for (int k = 1; k <= store::kValueSlots; ++k) figures.set(m, k + 2, zero);
      group.records.push_back(m);
    }
    std::vector<Slots> before;
    // Only the first recordsOf(code) records take part; any extra record of the group is left as
    // read.
    for (std::size_t r = 0; r < recordsOf(code); ++r) {
      Slots slots;
      for (int k = 1; k <= store::kValueSlots; ++k)
        slots.emplace_back(figures.field(group.records[r], k + 2));
      before.push_back(std::move(slots));
    }
    std::vector<Slots> after = before;
    SectionMove move(before, after, zero);
    moveSection(code, move);
    // Only the slots the move changed are written back.
    for (std::size_t r = 0; r < after.size(); ++r)
      for (int k = 1; k <= store::kValueSlots; ++k)
        if (after[r][k - 1] != before[r][k - 1])
          figures.set(group.records[r], k + 2, after[r][k - 1]);
  }
  return figures;
}

// ---- Writing and moving into place -------------------------------------------------------

// The new files of one import, removed again unless all of them were moved into place.
class NewFiles {
 public:
  explicit NewFiles(fs::path folder) : folder_(std::move(folder)) {}
  // Any pair still registered is removed, ignoring errors; moveIntoPlace clears the list, so after
  // it nothing is removed.
  ~NewFiles() {
    std::error_code ec;
    for (const auto& [from, to] : moves_) fs::remove(from, ec);
  }
  NewFiles(const NewFiles&) = delete;
  NewFiles& operator=(const NewFiles&) = delete;

  // Writes a table under its temporary name, with its index when it has a key.
  void add(std::string_view name, const DbfImage& image, std::string_view index = {},
           std::string_view expression = {}) {
    const fs::path table = folder_ / (stem(name) + std::string(kTableSuffix));
    // The pair is registered before writing, so a file left half-written by a throw is still
    // removed.
    moves_.emplace_back(table, platform::findNoCase(folder_, name));
    platform::FileReplacement file(table);
    file.write(image.bytes(Date::today()));
    file.commit();
    if (index.empty()) return;
    const fs::path ndx = folder_ / (stem(index) + std::string(kIndexSuffix));
    // The index is registered before it is built, for the same reason.
    moves_.emplace_back(ndx, platform::findNoCase(folder_, index));
    // The index is built from the temporary table just written, into its own temporary name.
    platform::Table::open(table)->buildIndex(ndx, expression);
  }

  // Every file to its name; the folder is flushed so that the names survive a power cut.
  void moveIntoPlace() {
    // Renames follow the order of add. When one fails, the earlier ones stay in place, and the
    // destructor removes the files not yet moved.
    for (const auto& [from, to] : moves_) {
      std::error_code ec;
      fs::rename(from, to, ec);
      if (ec) throw TableError(TableError::Kind::Io, to, "cannot put in place: " + ec.message());
    }
    moves_.clear();
    // When the folder cannot be opened, the flush is skipped without error.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }

 private:
  fs::path folder_;
  std::vector<std::pair<fs::path, fs::path>> moves_;
};

// Clears the temporary names an earlier run may have left, for every table and for LIBROS; errors
// are ignored.
void removeLeftovers(const fs::path& folder) {
  std::error_code ec;
  for (const store::TableInfo& info : store::tableInfos()) {
    fs::remove(folder / (stem(info.table) + std::string(kTableSuffix)), ec);
    fs::remove(folder / (stem(info.table) + std::string(kIndexSuffix)), ec);
  }
  fs::remove(folder / (stem(kLibros) + std::string(kTableSuffix)), ec);
}

}  // namespace

std::optional<fs::path> previousYearFolder(const fs::path& folder, std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Leading and trailing blanks are cut: "  PREV  " gives "PREV".
  const std::string_view name = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
  if (name.find_first_of("/\\") != std::string_view::npos ||
      name.find("..") != std::string_view::npos || name == ".")
    return std::nullopt;
  const fs::path work = fs::absolute(folder).lexically_normal();
  // A path ending in a separator has an empty filename, so its parent is the working folder
  // itself.
  const fs::path here = work.has_filename() ? work : work.parent_path();
  const fs::path previous = platform::findNoCase(here.parent_path(), name);
  std::error_code ec;
  // A failed comparison counts as not equivalent, so a folder that does not exist is still
  // returned; previousYearComplete then rejects it.
  if (fs::equivalent(previous, here, ec)) return std::nullopt;
  return previous;
}

bool previousYearComplete(const fs::path& previous) {
  // LIBROS of last year is not needed.
  for (int slot : {store::kSlotEmpre, store::kSlotDatos, store::kSlotCarac})
    if (!platform::existsNoCase(previous / tableInfo(slot).table)) return false;
  return true;
}

void importTables(const fs::path& previous, const fs::path& folder) {
  const store::TableInfo& empre = tableInfo(store::kSlotEmpre);
  const store::TableInfo& carac = tableInfo(store::kSlotCarac);
  const store::TableInfo& datos = tableInfo(store::kSlotDatos);
  // Leftovers go first so that the temporary names are free before NewFiles writes to them.
  removeLeftovers(folder);
  NewFiles files(folder);

  const fs::path oldEmpre = platform::findNoCase(previous, empre.table);
  // All three images are built before any file is written, so a read or conversion error throws
  // before the folder changes.
  const DbfImage companies = buildCompanies(DbfImage::read(oldEmpre), oldEmpre);
  const fs::path oldCarac = platform::findNoCase(previous, carac.table);
  const DbfImage texts = buildTexts(DbfImage::read(oldCarac), oldCarac);
  const fs::path oldDatos = platform::findNoCase(previous, datos.table);
  const DbfImage figures = buildFigures(DbfImage::read(oldDatos), oldDatos);

  files.add(empre.table, companies, empre.index, empre.keyExpression);
  files.add(carac.table, texts, carac.index, carac.keyExpression);
  files.add(datos.table, figures, datos.index, datos.keyExpression);
  files.add(kLibros, buildBooks(companies));
  files.moveIntoPlace();
}

}  // namespace mx::util
