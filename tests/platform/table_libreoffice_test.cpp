// Tables written by the engine open in LibreOffice (converted to CSV by a headless soffice),
// and tables LibreOffice writes open in the engine.
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using namespace mx::platform::literals;

// Runs a headless conversion with a private profile in `dir`; its output, or why it failed.
std::string convert(const testing::TempDir& dir, const std::string& options,
                    const std::filesystem::path& input, const std::filesystem::path& outDir) {
  const std::string command = "soffice --headless --norestore -env:UserInstallation=file://" +
                              (dir / "profile").string() + " " + options + " --outdir '" +
                              outDir.string() + "' '" + input.string() + "' 2>&1";
  return testing::runCommand(command);
}

TEST(TableLibreOffice, TableWrittenByTheEngineOpensInLibreOffice) {
  testing::TempDir dir;
  Table::create(dir / "MOTOR.DBF", testing::mixedFields());
  auto table = Table::open(dir / "MOTOR.DBF");
  table->appendBlank();
  table->put("NUMERO", 7.0);
  table->put("NOMBRE", std::string("ÑANDÚ S.A."_cp));
  table->put("IMPORTE", -1234.56);
  table->put("PERINI", Date::fromYmd(2019, 1, 31));
  table->put("JURIDICA", true);
  table->appendBlank();
  table->put("NUMERO", 998.0);
  table->markDeleted();  // LibreOffice leaves deleted records out
  table->appendBlank();
  table->put("NUMERO", 12.0);
  table->put("NOMBRE", std::string("AÑO"_cp));
  table->put("IMPORTE", 0.5);
  table->unlockAll();
  table.reset();

  // CSV out in UTF-8 (76); the table's code page comes from its header.
  const std::string log = convert(dir, "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76'",
                                  dir / "MOTOR.DBF", dir / "out");
  EXPECT_EQ(testing::readBytes(dir / "out" / "MOTOR.csv"),
            "\"NUMERO,N,3,0\",\"NOMBRE,C,10\",\"IMPORTE,N,8,2\",\"PERINI,D\",\"JURIDICA,L\"\n"
            "7,ÑANDÚ S.A.,-1234.56,01/31/19,TRUE\n"
            "12,AÑO,0.50,,\n")
      << log;
}

TEST(TableLibreOffice, TableWrittenByLibreOfficeOpensInTheEngine) {
  testing::TempDir dir;
  testing::writeBytes(dir / "HOJA.csv",
                      "CLAVE,TEXTO,IMPORTE\nA1,Año fiscal,1234.56\nB2,Ñandú,-0.5\n");
  // CSV in UTF-8 (76), table out in code page 850 (4).
  const std::string log = convert(dir, "--infilter='CSV:44,34,76' --convert-to 'dbf:dBase:4'",
                                  dir / "HOJA.csv", dir.path());
  std::unique_ptr<Table> table;
  ASSERT_NO_THROW(table = Table::open(dir / "HOJA.DBF")) << log;
  ASSERT_EQ(table->fields().size(), 3u);
  EXPECT_EQ(table->fields()[0].type, FieldType::Character);
  EXPECT_EQ(table->fields()[2].type, FieldType::Numeric);
  EXPECT_EQ(table->fields()[2].decimals, 2);
  ASSERT_EQ(table->recordCount(), 2u);
  table->go(1);
  EXPECT_EQ(table->getText("CLAVE"), "A1");
  EXPECT_EQ(table->getText("TEXTO").substr(0, 10), "Año fiscal"_cp);
  EXPECT_DOUBLE_EQ(table->getNumber("IMPORTE"), 1234.56);
  table->go(2);
  EXPECT_EQ(table->getText("TEXTO").substr(0, 5), "Ñandú"_cp);
  EXPECT_DOUBLE_EQ(table->getNumber("IMPORTE"), -0.5);
  // The engine's append reads back in the engine and leaves LibreOffice's layout intact.
  table->appendBlank();
  table->put("CLAVE", "C3");
  table->unlockAll();
  table.reset();
  table = Table::open(dir / "HOJA.DBF");
  table->go(3);
  EXPECT_EQ(table->getText("CLAVE"), "C3");
}

}  // namespace
}  // namespace mx::platform
