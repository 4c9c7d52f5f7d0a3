// The previous-year import: last year's office written with python3-dbf becomes this year's
// tables record by record; a damaged table of last year leaves this year's files byte for byte
// as they were; the folder name is checked; the screen refuses while other copies run.
#include "utilities/year_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../store/declaration_fixture.h"
#include "../store/store_fixture.h"
#include "platform/cp850.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/mem_file.h"
#include "platform/table.h"
#include "shell/program_state.h"
#include "store/in_use.h"
#include "store/record_lock.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/maintenance.h"

using namespace mx;
using mx::platform::Date;
using mx::platform::Money;
using mx::platform::Table;
namespace fs = std::filesystem;

namespace {

// Runs the script that writes last year's office into `folder`; its output when it fails.
std::string writePreviousOffice(const fs::path& folder) {
  // The script path is joined to MX_SOURCE_DIR by literal concatenation. stderr is merged into the
  // output, so the script's error text reaches the caller, and a successful run is expected to
  // print nothing.
  const std::string command = "/usr/bin/python3 '" MX_SOURCE_DIR
                              "/tests/utilities/previous_office.py' '" +
                              folder.string() + "' 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buf[256];
  while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
  if (pipe) ::pclose(pipe);
  return out;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  // directory_iterator does not descend into subfolders. The map keys files by name, so two
  // snapshots compare equal only when the same names hold the same bytes.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// An office: this year's working folder VUZE19 with its tables, last year's ZEVA18 beside it.
class Office {
 public:
  // Both folders sit side by side under one scratch base, as previousYearFolder expects. Only the
  // working folder gets the shipped files; the previous one is filled by the script.
  Office() : work_(base_.path() / "VUZE19"), previous_(base_.path() / "ZEVA18") {
    fs::create_directories(work_);
    fs::create_directories(previous_);
    store::testing::writeShippedFiles(work_);
  }
  const fs::path& work() const { return work_; }
  const fs::path& previous() const { return previous_; }

 private:
  // base_ is declared before work_ and previous_, so it is built first, as their initializers need
  // its path.
  store::testing::ScratchFolder base_;
  fs::path work_, previous_;
};

class YearImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Program state is reset and the lock-wait hook emptied, so nothing from an earlier test
    // carries over.
    shell::resetProgramState();
    store::setLockWaitHook({});
    std::string failure;
    // The tables are opened once in the working folder and closed straight away, so importTables
    // finds the files free.
    ASSERT_TRUE(store::openTables(areas, office.work(), failure)) << failure;
    areas.closeAll();
    ASSERT_EQ(writePreviousOffice(office.previous()), "");
  }

  // The records of a table in record order.
  struct Records {
    // Records owns the opened table. at moves to record n and returns the table itself, so each
    // returned reference shows whatever record the latest at moved to.
    std::unique_ptr<Table> table;
    explicit Records(const fs::path& file) : table(Table::open(file)) {}
    std::uint32_t count() const { return table->recordCount(); }
    Table& at(std::uint32_t n) {
      table->go(n);
      return *table;
    }
  };

  Office office;
  platform::WorkAreas areas;
};

// Last year's value of slot k of record r of a section (as the script writes them).
Money old(int record, int slot) {
  // Worked example: record 3 slot 5 gives (3000 + 5) * 100 + 25 = 300525 cents. Each record and
  // slot therefore has its own figure.
  return Money::fromCents((record * 1000 + slot) * 100 + 25);
}

TEST_F(YearImport, CompaniesMoveOnAYearWithTheirStatesClearedAndBooksWritten) {
  util::importTables(office.previous(), office.work());
  Records empre(office.work() / "SOCEMPRE.DBF");
  // Companies 1, 2 and 4 are kept.
  ASSERT_EQ(empre.count(), 3u) << "the deleted company is left out";
  struct Expected {
    int number;
    Date start, end;
    const char* period;
  };
  const Expected expected[] = {
      {1, Date::fromYmd(2019, 1, 1), Date::fromYmd(2019, 12, 31), "1"},
      // A period starting on or before 28-02-2016 starts 366 days later.
      {2, Date::fromYmd(2016, 7, 1), Date::fromYmd(2017, 6, 30), "2"},
      {4, Date::fromYmd(2019, 3, 1), Date::fromYmd(2020, 2, 28), "2"},
  };
  for (std::uint32_t i = 0; i < 3; ++i) {
    Table& t = empre.at(i + 1);
    const Expected& e = expected[i];
    SCOPED_TRACE(e.number);
    EXPECT_EQ(t.getNumber("NUMERO"), e.number);
    EXPECT_EQ(t.getDate("PERINI"), e.start);
    EXPECT_EQ(t.getDate("PERFIN"), e.end);
    EXPECT_EQ(t.getText("PERIODO"), e.period);
    // Every state field comes back as two blanks.
    for (const char* state : {"ESTADO", "CUENTA", "MEMORIA", "CARACTER"})
      EXPECT_EQ(t.getText(state), "  ") << state;
    // NIF and HOJA carry the company number; company 4, for example, gives a NIF starting
    // "B00000004" and HOJA "M-00004 ".
    EXPECT_EQ(t.getText("NIF").substr(0, 9), "B0000000" + std::to_string(e.number));
    EXPECT_EQ(t.getText("HOJA"), "M-0000" + std::to_string(e.number) + " ");
  }

  // LIBROS.DBF gets one record per imported company, with exactly these nine fields in this order.
  Records books(office.work() / "LIBROS.DBF");
  ASSERT_EQ(books.count(), 3u);
  std::vector<std::string> names;
  for (const auto& f : books.table->fields()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"NOMBRE", "NIF", "CODIGVIA", "NOMBRVIA", "NUMERVIA",
                                             "CODIGPOS", "MUNIC", "PERFIN", "HOJA"}));
  EXPECT_EQ(books.at(1).getText("NOMBRE").substr(0, 15), "EMPRESA 001 SL ");
  EXPECT_EQ(books.at(1).getDate("PERFIN"), Date::fromYmd(2019, 12, 31));
}

// This year's characteristics from last year's, position by position.
std::string firstCharacteristics(const std::string& t) {
  // at(a, b) takes 1-based inclusive positions; at(7, 14), for example, is the 8 characters
  // starting at index 6.
  auto at = [&t](int a, int b) { return t.substr(a - 1, b - a + 1); };
  // Position 4 (index 3) becomes '+' when last year's character there was '1' or '2', and a blank
  // otherwise.
  const char flag = t[3] == '1' || t[3] == '2' ? '+' : ' ';
  // Positions 15–20 and 27–32 each appear twice, and fixed text is inserted between the slices.
  // The text ends with a fixed suffix.
  std::string n = at(1, 1) + " " + at(3, 3) + flag + at(5, 5) + " " + at(7, 14) + at(15, 20) +
                  at(15, 20) + at(27, 32) + at(27, 32) + " 8  " + at(43, 46) + " " + at(48, 48) +
                  " " + at(50, 52) + at(53, 53) + "    " + at(58, 69) + "30-03-20";
  // resize pads with blanks, or cuts, to the 78-character text width.
  n.resize(78, ' ');
  return n;
}

std::string lastYearsFirst(char flag) {
  std::string t;
  // Characters 33 to 110 make every position distinct, so a slice taken from the wrong place shows
  // up.
  for (int i = 0; i < 78; ++i) t += static_cast<char>(33 + i);
  t[3] = flag;
  return t;
}

TEST_F(YearImport, TextSectionsAreTakenByKindWithTheCharacteristicsConverted) {
  util::importTables(office.previous(), office.work());
  Records carac(office.work() / "SOCCARAC.DBF");
  // The expected (company, section) of each record in table order. Only these kinds are taken, and
  // the order is not simply by company.
  const std::vector<std::pair<int, std::string>> order = {{1, "I3"}, {1, "I3"}, {1, "I3"},
                                                          {1, "I2"}, {2, "I3"}, {4, "I3"},
                                                          {1, "P1"}, {4, "P2"}, {1, "T1"}};
  ASSERT_EQ(carac.count(), order.size());
  for (std::uint32_t n = 1; n <= carac.count(); ++n) {
    Table& t = carac.at(n);
    EXPECT_EQ(std::make_pair(static_cast<int>(t.getNumber("EMPRESA")), t.getText("APARTADO")),
              order[n - 1])
        << "record " << n;
  }
  // A company's first "I3" record is rebuilt by position. Its second keeps a 30-character text
  // padded with 48 blanks, and the third is all blanks.
  EXPECT_EQ(carac.at(1).getText("TEXTO"), firstCharacteristics(lastYearsFirst('2')));
  EXPECT_EQ(carac.at(1).getText("TEXTO")[3], '+');
  EXPECT_EQ(carac.at(2).getText("TEXTO"), "012345678901234567890123456789" + std::string(48, ' '));
  EXPECT_EQ(carac.at(3).getText("TEXTO"), std::string(78, ' '));
  EXPECT_EQ(carac.at(4).getText("TEXTO").substr(0, 8), "segunda ");
  EXPECT_EQ(carac.at(5).getText("TEXTO"), firstCharacteristics(lastYearsFirst('1')));
  EXPECT_EQ(carac.at(5).getText("TEXTO")[3], '+');
  EXPECT_EQ(carac.at(6).getText("TEXTO")[3], ' ') << "a 3 at position 4 gives a blank";
}

// Where a slot of this year's record comes from: last year's record `from`, slot `fromSlot`,
// or zero (from 0).
struct Slot {
  const char* code;
  int record;
  int slot;
  int from;
  int fromSlot;
};

TEST_F(YearImport, NumericSectionsMoveLastYearsFiguresToThePreviousYearRecords) {
  util::importTables(office.previous(), office.work());
  Records datos(office.work() / "SOCDATOS.DBF");
  // groups maps (company, code) to its record numbers in table order. codes adds a code each time
  // it differs from the one before, so a kind split into separate runs would show up twice.
  std::map<std::pair<int, std::string>, std::vector<std::uint32_t>> groups;
  std::vector<std::string> codes;
  for (std::uint32_t n = 1; n <= datos.count(); ++n) {
    Table& t = datos.at(n);
    groups[std::make_pair(static_cast<int>(t.getNumber("EMPRESA")), t.getText("APARTADO"))]
        .push_back(n);
    if (codes.empty() || codes.back() != t.getText("APARTADO"))
      codes.push_back(t.getText("APARTADO"));
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"B ", "EC", "M1", "M2", "M3", "M4", "M5", "M6", "PE"}))
      << "taken by kind, other sections left out";
  // There are ten (company, section) groups across the three companies.
  EXPECT_EQ(groups.size(), 10u);
  auto group = [&groups](int company, const char* code) {
    return groups[std::make_pair(company, std::string(code))];
  };
  EXPECT_EQ(group(1, "B ").size(), 4u);
  EXPECT_EQ(group(2, "PE").size(), 2u) << "a section is completed with its missing record";
  // count is used here because groups[] would insert an empty group.
  EXPECT_EQ(groups.count(std::make_pair(4, std::string("B "))), 0u)
      << "deleted records are left out";

  // Each row says slot `slot` of company 1's record `record` in section `code` must equal last
  // year's record `from`, slot `fromSlot`, or zero when from is 0. For example, {"M2", 1, 19, 1,
  // 24} means slot 19 takes last year's slot 24 of record 1.
  const Slot slots[] = {
      {"B ", 1, 5, 0, 0},   {"B ", 2, 30, 0, 0},  {"B ", 3, 5, 1, 5},   {"B ", 3, 70, 1, 70},
      {"B ", 4, 32, 2, 32}, {"B ", 4, 70, 2, 70}, {"EC", 1, 1, 3, 1},   {"EC", 1, 60, 3, 60},
      {"EC", 1, 61, 1, 61}, {"EC", 2, 60, 4, 60}, {"EC", 3, 60, 0, 0},  {"EC", 3, 61, 3, 61},
      {"EC", 4, 50, 0, 0},  {"EC", 4, 51, 4, 51}, {"M1", 1, 60, 0, 0},  {"M1", 1, 61, 1, 61},
      {"M1", 2, 1, 1, 1},   {"M1", 2, 33, 1, 33}, {"M1", 2, 34, 0, 0},  {"M1", 2, 61, 2, 61},
      {"M2", 1, 18, 0, 0},  {"M2", 1, 19, 1, 24}, {"M2", 1, 24, 1, 29}, {"M2", 1, 25, 0, 0},
      {"M2", 1, 30, 1, 35}, {"M2", 1, 35, 1, 40}, {"M2", 1, 36, 0, 0},  {"M2", 1, 61, 0, 0},
      {"M2", 1, 62, 1, 62}, {"M2", 2, 1, 1, 1},   {"M2", 2, 18, 1, 18}, {"M2", 2, 19, 2, 24},
      {"M2", 2, 24, 2, 29}, {"M2", 2, 29, 0, 0},  {"M2", 2, 30, 2, 35}, {"M2", 2, 35, 2, 40},
      {"M2", 2, 61, 0, 0},  {"M3", 1, 60, 0, 0},  {"M3", 2, 12, 1, 12}, {"M3", 2, 13, 0, 0},
      {"M3", 2, 60, 0, 0},  {"M3", 2, 61, 2, 61}, {"M4", 1, 1, 0, 0},   {"M4", 2, 60, 1, 60},
      {"M5", 2, 1, 1, 1},   {"M6", 2, 61, 2, 61}, {"PE", 1, 63, 0, 0},  {"PE", 1, 64, 1, 64},
      {"PE", 2, 1, 1, 1},   {"PE", 2, 50, 1, 50}, {"PE", 2, 51, 1, 51}, {"PE", 2, 63, 1, 63},
      {"PE", 2, 64, 2, 64},
  };
  for (const Slot& s : slots) {
    // at() throws when the group has fewer records than the row names, so a short group fails the
    // test.
    const std::uint32_t recno = group(1, s.code).at(static_cast<std::size_t>(s.record - 1));
    const Money want = s.from == 0 ? Money() : old(s.from, s.fromSlot);
    // Figures sit two fields after the leading EMPRESA and APARTADO, so slot s is read at s + 2.
    EXPECT_EQ(datos.at(recno).getMoney(s.slot + 2), want)
        << s.code << " record " << s.record << " slot " << s.slot;
  }
  // The company with one "PE" record: its figures go to the added second record.
  EXPECT_EQ(datos.at(group(2, "PE")[0]).getMoney(3), Money());
  EXPECT_EQ(datos.at(group(2, "PE")[1]).getMoney(3), old(1, 1));
  EXPECT_EQ(datos.at(group(2, "PE")[1]).getMoney(66), Money());
}

TEST_F(YearImport, TheNewTablesOpenWithTheirIndexesInStep) {
  util::importTables(office.previous(), office.work());
  std::string failure;
  ASSERT_TRUE(store::openTables(areas, office.work(), failure)) << failure;
  platform::Table& datos = areas["DATOS"];
  // A key is the company number right-aligned in three characters followed by the section code.
  ASSERT_TRUE(datos.seek("  1PE"));
  EXPECT_EQ(datos.getMoney(3), Money());
  // The next record in index order must be company 1's second "PE" record, which holds last year's
  // first figures.
  datos.skip();
  EXPECT_EQ(datos.getMoney(3), old(1, 1));
  ASSERT_TRUE(areas["EMPRE"].seek(4.0));
  EXPECT_EQ(areas["CARAC"].seek("  4P2"), true);
  areas.closeAll();
  for (const char* leftover : {"SOCEMPRE.IMP", "SOCEMPRE.IMX", "SOCDATOS.IMP", "LIBROS.IMP"})
    EXPECT_FALSE(fs::exists(office.work() / leftover)) << leftover;
}

struct Damage {
  const char* why;
  const char* table;
  // When false, the first byte of the file is overwritten with 0x55 and the length is kept.
  bool truncate;  // else the version byte is spoilt
};

class DamagedPreviousYear : public YearImport, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPreviousYear, LeavesThisYearsFilesByteForByteAsTheyWere) {
  const Damage& d = GetParam();
  const fs::path file = office.previous() / d.table;
  if (d.truncate) {
    fs::resize_file(file, fs::file_size(file) - 700);
  } else {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.put('\x55');
  }
  // The snapshot is taken before the import, so any file created, changed or removed in the
  // working folder shows as a difference.
  const auto before = snapshot(office.work());
  // The import must throw TableError and leave every file of the working folder exactly as it was.
  EXPECT_THROW(util::importTables(office.previous(), office.work()), platform::TableError);
  EXPECT_EQ(snapshot(office.work()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreviousYear,
                         ::testing::Values(Damage{"TruncatedFigures", "SOCDATOS.DBF", true},
                                           Damage{"SpoiltTexts", "SOCCARAC.DBF", false},
                                           Damage{"SpoiltCompanies", "SOCEMPRE.DBF", false}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST_F(YearImport, NoCopyStartsWhileAnImportHoldsTheTablesAlone) {
  // takeAlone on a separate handle stands for an import in progress. While it holds, openTables
  // fails with the message and leaves the EMPRE slot empty.
  auto importer = Table::open(office.work() / "SOCEMPRE.DBF");
  ASSERT_TRUE(store::takeAlone(*importer));
  std::string failure;
  EXPECT_FALSE(store::openTables(areas, office.work(), failure));
  EXPECT_EQ(failure, platform::toCp850("Otra copia está traspasando los datos de 2018"));
  EXPECT_EQ(areas.slot(store::kSlotEmpre), nullptr);
  // Once the handle is released, openTables succeeds, and the copy it opened then keeps a later
  // takeAlone from succeeding.
  importer.reset();
  EXPECT_TRUE(store::openTables(areas, office.work(), failure)) << failure;
  auto late = Table::open(office.work() / "SOCEMPRE.DBF");
  EXPECT_FALSE(store::takeAlone(*late)) << "a running copy keeps the import out";
  areas.closeAll();
}

TEST(PreviousYearFolder, APlainNameBesideTheWorkingFolderOnly) {
  Office office;
  const fs::path base = office.work().parent_path();
  // A name is upper-cased and stripped of trailing blanks. It is resolved beside the working
  // folder even when it holds no files, as "OTRO" shows, and previousYearComplete then reports it
  // incomplete.
  EXPECT_EQ(util::previousYearFolder(office.work(), "ZEVA18"), base / "ZEVA18");
  EXPECT_EQ(util::previousYearFolder(office.work(), "zeva18  "), base / "ZEVA18");
  EXPECT_EQ(util::previousYearFolder(office.work(), "OTRO"), base / "OTRO");
  // Refused names include path separators, dot names, the working folder's own name and an
  // all-blank name.
  for (const char* refused : {"../ZEVA1", "ZE/VA18", "ZE\\VA18", "..", ".", "VUZE19", "   "})
    EXPECT_EQ(util::previousYearFolder(office.work(), refused), std::nullopt) << refused;
  EXPECT_FALSE(util::previousYearComplete(base / "OTRO"));
}

// ---- The screen ----------------------------------------------------------------------------

class ImportScreen : public shell::testing::StartUpTestOn<store::testing::RecordingConsole> {
 protected:
  void SetUp() override {
    StartUpTestOn::SetUp();
    std::string failure;
    ASSERT_TRUE(store::openTables(store::areas(), office.work(), failure)) << failure;
    // MPANTAMENU holds the whole screen from row 0 to 24 and column 0 to 79.
    store::runState().MPANTAMENU = con.save(0, 0, 24, 79);
    ASSERT_EQ(writePreviousOffice(office.previous()), "");
    // The settings file must exist beforehand, since the import screen saves MMEMDIRANT into it.
    ASSERT_TRUE(store::settings().save(office.work() / "SOCMEMOR.MEM"));
  }
  void TearDown() override {
    store::areas().closeAll();
    StartUpTestOn::TearDown();
  }
  // Selects option 4 and types the keys. ENTRAMAN is given an empty chooser here.
  bool run(const std::string& keys) {
    shell::shellState().MOPCION = "4";
    con.type(platform::toCp850(keys));
    try {
      util::ENTRAMAN({});
      return true;
    } catch (const platform::ScriptExhausted&) {
      // False means the screen asked for a key after the typed ones ran out.
      return false;
    }
  }
  // The message line (from column 4, trailing blanks dropped) when the last key was read.
  std::string lastMessage() const {
    // Reads the last recorded screen at row 23, 75 characters starting at column 4.
    std::string line = con.shot(con.screens.size() - 1, 23, 4, 75);
    // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
    // becomes empty.
    return line.erase(line.find_last_not_of(' ') + 1);
  }
  Office office;
};

TEST_F(ImportScreen, ImportsAndTakesLastYearsFolderIntoTheSettings) {
  ASSERT_TRUE(run("ZEVA18\r+"));
  EXPECT_EQ(row(3, 1, 78).find("3.4.- RECUPERAR DATOS DE 2018") != std::string::npos, true);
  EXPECT_EQ(row(16, 17, 37), "             \"\\ZEVA18\\SOCEMPRE.DBF\" y");
  platform::Table& empre = store::areas()["EMPRE"];
  EXPECT_EQ(empre.recordCount(), 3u);
  EXPECT_TRUE(empre.seek(2.0));
  // The folder name is kept padded to eight characters, both in memory and in the saved file.
  EXPECT_EQ(store::settings().text("MMEMDIRANT"), "ZEVA18  ");
  bool saved = false;
  for (const auto& v : platform::readMemFile(office.work() / "SOCMEMOR.MEM").vars)
    if (v.name == "MMEMDIRANT") saved = std::get<std::string>(v.value) == "ZEVA18  ";
  EXPECT_TRUE(saved);
}

TEST_F(ImportScreen, AnotherCopyRunningChangesNothing) {
  auto other = Table::open(office.work() / "SOCEMPRE.DBF");
  // markInUse on another handle stands for a second running copy. The final Enter answers the
  // message's key wait, and the working folder must be unchanged.
  ASSERT_TRUE(store::markInUse(*other));
  const auto before = snapshot(office.work());
  ASSERT_TRUE(run("ZEVA18\r+\r"));
  EXPECT_EQ(lastMessage(),
            "¡ OTROS USUARIOS EN EL PROGRAMA: SALGAN TODOS Y REPITA ! Pulse una tecla");
  EXPECT_EQ(snapshot(office.work()), before);
}

TEST_F(ImportScreen, AFolderNameWithAPathIsRefusedAsMissingFiles) {
  const auto before = snapshot(office.work());
  // A name with a path is refused, so the screen reports the files as missing and changes nothing.
  ASSERT_TRUE(run("../ZEVA1\r"));
  EXPECT_EQ(lastMessage(), "¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\../ZEVA1!");
  EXPECT_EQ(snapshot(office.work()), before);
}

TEST_F(ImportScreen, ABlankNameLeaves) {
  const auto before = snapshot(office.work());
  // A blank name leaves the option without touching any file.
  ASSERT_TRUE(run("\r"));
  EXPECT_EQ(snapshot(office.work()), before);
}

}  // namespace
