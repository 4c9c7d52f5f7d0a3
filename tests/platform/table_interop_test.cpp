// Tables written by the engine read the same in python3-dbf, and tables python3-dbf writes
// open in the engine (tests/platform/dbf_interop.py does the Python side).
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using namespace mx::platform::literals;

// Runs the Python helper on one file. Its stderr is merged into the returned text, so a Python
// error shows up in the failed comparison. MX_SOURCE_DIR is joined to the path as a string literal
// at compile time.
std::string runPython(const std::string& mode, const std::filesystem::path& file) {
  const std::string command = "/usr/bin/python3 '" MX_SOURCE_DIR
                              "/tests/platform/dbf_interop.py' " +
                              mode + " '" + file.string() + "' 2>&1";
  return testing::runCommand(command);
}

TEST(TableInterop, TableWrittenByTheEngineReadsTheSameInPythonDbf) {
  testing::TempDir dir;
  Table::create(dir / "MOTOR.DBF", testing::mixedFields());
  auto table = Table::open(dir / "MOTOR.DBF");
  table->appendBlank();
  table->put("NUMERO", 7.0);
  table->put("NOMBRE", std::string("ÑANDÚ S.A."_cp));
  // Python reads this back as -1234.57, rounded to the field's two decimals.
  table->put("IMPORTE", -1234.565);
  table->put("PERINI", Date::fromYmd(2019, 1, 31));
  table->put("JURIDICA", true);
  table->appendBlank();
  table->put("NUMERO", 998.0);
  table->put("NOMBRE", "BORRADA");
  table->markDeleted();
  table->appendBlank();  // a blank record: fields never written stay blank, read as empty
  table->unlockAll();
  // Closes the table before Python reads the file.
  table.reset();

  // The code page comes from the header. Blank numeric, date and logical fields read as None and a
  // blank character field as spaces. The deleted record is still listed.
  EXPECT_EQ(runPython("read", dir / "MOTOR.DBF"),
            "codepage cp850\n"
            "field NUMERO N 3 0\n"
            "field NOMBRE C 10 0\n"
            "field IMPORTE N 8 2\n"
            "field PERINI D 8 0\n"
            "field JURIDICA L 1 0\n"
            "record 1 live 7 'ÑANDÚ S.A.' -1234.57 datetime.date(2019, 1, 31) True\n"
            "record 2 deleted 998 'BORRADA   ' None None None\n"
            "record 3 live None '          ' None None None\n");
}

TEST(TableInterop, TableWrittenByPythonDbfOpensInTheEngine) {
  testing::TempDir dir;
  // Empty output means the script wrote python.dbf without error; the engine opens it under the
  // upper-case name.
  ASSERT_EQ(runPython("write", dir / "python.dbf"), "");
  auto table = Table::open(dir / "PYTHON.DBF");
  const std::vector<FieldDef>& f = table->fields();
  ASSERT_EQ(f.size(), 6u);
  const std::vector<std::tuple<std::string, FieldType, int, int>> expected = {
      {"CLAVE", FieldType::Character, 2, 0},  {"TEXTO", FieldType::Character, 20, 0},
      {"IMPORTE", FieldType::Numeric, 12, 2}, {"CUENTA", FieldType::Numeric, 3, 0},
      {"FECHA", FieldType::Date, 8, 0},       {"SI", FieldType::Logical, 1, 0}};
  for (std::size_t i = 0; i < f.size(); ++i)
    EXPECT_EQ(std::tie(f[i].name, f[i].type, f[i].length, f[i].decimals), expected[i]) << i;
  ASSERT_EQ(table->recordCount(), 3u);

  table->go(1);
  EXPECT_FALSE(table->deleted());
  EXPECT_EQ(table->getText("TEXTO"), "Año fiscal Ñandú    "_cp);
  EXPECT_DOUBLE_EQ(table->getNumber("IMPORTE"), 1234.56);
  EXPECT_EQ(table->getNumber("CUENTA"), 7);
  EXPECT_EQ(table->getDate("FECHA"), Date::fromYmd(2019, 12, 31));
  EXPECT_TRUE(table->getLogical("SI"));
  table->go(2);
  EXPECT_TRUE(table->deleted());
  EXPECT_DOUBLE_EQ(table->getNumber("IMPORTE"), -0.5);
  EXPECT_TRUE(table->getDate("FECHA").empty());
  table->go(3);
  EXPECT_EQ(table->getDate("FECHA"), Date::fromYmd(2020, 2, 29));
  EXPECT_FALSE(table->getLogical("SI"));  // python3-dbf stores an unknown logical as "?"

  // The engine's append to python3-dbf's table reads back in python3-dbf.
  table->appendBlank();
  table->put("CLAVE", "D4");
  table->put("IMPORTE", 0.01);
  table->unlockAll();
  table.reset();
  // Reads the file again in Python after the engine's append.
  const std::string out = runPython("read", dir / "python.dbf");
  EXPECT_NE(out.find("record 4 live 'D4' '                    ' 0.01 None None None\n"),
            std::string::npos)
      << out;
}

// A company table with its index, changed by python3-dbf while no copy of the program runs: the
// engine then finds exactly what the table holds, every live company by its number and no
// number the table no longer holds.
struct ToolChange {
  // Passed to the script as its mode; it also names the test instance.
  const char* mode;
  std::vector<int> numbers;  // NUMERO of each record afterwards, in record order
  std::vector<int> gone;     // numbers no seek may find any more
};
// Makes gtest print a parameter by its mode alone.
void PrintTo(const ToolChange& c, std::ostream* os) {
  *os << c.mode;
}

class TableChangedByAnotherTool : public ::testing::TestWithParam<ToolChange> {};

TEST_P(TableChangedByAnotherTool, IndexIsRebuiltToFindWhatTheTableHolds) {
  const ToolChange& c = GetParam();
  testing::TempDir dir;
  testing::DeletedHiddenGuard hidden(true);
  Table::create(dir / "SOCEMPRE.DBF", testing::mixedFields());
  {
    auto table = Table::open(dir / "SOCEMPRE.DBF");
    // The index exists before the five appends, so numbers 1..5 enter it.
    table->buildIndex(dir / "SOCEMPRE.NDX", "NUMERO");
    for (int n = 1; n <= 5; ++n) {
      table->appendBlank();
      table->put("NUMERO", double(n));
      table->put("NOMBRE", "E" + std::to_string(n));
    }
    table->unlockAll();
  }
  // The script changes only the table, not SOCEMPRE.NDX; the checks below expect the attached
  // index to follow the table's current contents.
  ASSERT_EQ(runPython(c.mode, dir / "SOCEMPRE.DBF"), "");

  auto table = Table::open(dir / "SOCEMPRE.DBF");
  table->attachIndex(dir / "SOCEMPRE.NDX");
  std::vector<int> numbers;
  for (std::uint32_t r = 1; r <= table->recordCount(); ++r) {
    table->go(r);
    numbers.push_back(int(table->getNumber("NUMERO")));
  }
  ASSERT_EQ(numbers, c.numbers) << "python3-dbf did not change the table as expected";
  for (std::uint32_t r = 1; r <= table->recordCount(); ++r) {
    table->go(r);
    // A deleted record is hidden, so no seek is expected to find it.
    if (table->deleted()) continue;
    const double number = table->getNumber("NUMERO");
    EXPECT_TRUE(table->seek(number)) << number;
    EXPECT_EQ(table->recno(), r) << number;
  }
  for (int number : c.gone) EXPECT_FALSE(table->seek(double(number))) << number;
  testing::expectIndexMatchesTable(*table, dir / "SOCEMPRE.NDX");
}

// "add" appends company 6. "renumber" changes record 2 to 60. "delete" marks record 3 deleted.
// "pack" removes record 2, so the later records move down one place. The lambda names each
// instance by its mode.
INSTANTIATE_TEST_SUITE_P(Changes, TableChangedByAnotherTool,
                         ::testing::Values(ToolChange{"add", {1, 2, 3, 4, 5, 6}, {}},
                                           ToolChange{"renumber", {1, 60, 3, 4, 5}, {2}},
                                           ToolChange{"delete", {1, 2, 3, 4, 5}, {3}},
                                           ToolChange{"pack", {1, 3, 4, 5}, {2}}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace mx::platform
