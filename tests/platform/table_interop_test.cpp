// Tables written by the engine read the same in python3-dbf, and tables python3-dbf writes
// open in the engine (tests/platform/dbf_interop.py does the Python side).
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using namespace mx::platform::literals;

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
  table->put("IMPORTE", -1234.565);
  table->put("PERINI", Date::fromYmd(2019, 1, 31));
  table->put("JURIDICA", true);
  table->appendBlank();
  table->put("NUMERO", 998.0);
  table->put("NOMBRE", "BORRADA");
  table->markDeleted();
  table->appendBlank();  // a blank record: fields never written stay blank, read as empty
  table->unlockAll();
  table.reset();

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
  const std::string out = runPython("read", dir / "python.dbf");
  EXPECT_NE(out.find("record 4 live 'D4' '                    ' 0.01 None None None\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace mx::platform
