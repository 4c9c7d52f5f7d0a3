// Pages 12 (with 13) and 14 of the tax-return view on a fixture declaration: the values of the
// tax base and liquidation sections at their rows and columns, on screen and in the text file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../shell/program_folder.h"
#include "../taxentry/entry_fixture.h"
#include "platform/money.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {
namespace {
using namespace platform::literals;
using platform::Money;

class ViewLiquidationTest : public taxentry::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMDIRWIN", "true");
  }

  // Field n of a section (its slot n - 2).
  void set(const char* code, int n, Money value) {
    store::writeSlots(store::areas()["DATOS"], taxentry::testing::kCompany, code,
                      {{n - 2, {value}}});
  }

  // A result, corrections with their exceptions, a zero tax base, a gross tax, a net tax, the
  // withholdings, the result and the joint-taxation shares.
  void fillDeclaration() {
    store::workingSet().A_DIST1[0] = 50000.00_eur;
    set("A1", 4, 10000.00_eur);  // corporate tax: increase
    set("A1", 24, 500.00_eur);   // and decrease
    set("A1", 5, 1000.00_eur);   // first correction row
    set("A1", 25, 200.00_eur);
    set("A2", 10, 777.00_eur);  // row 8: nothing at column 53
    set("A2", 30, 300.00_eur);
    set("A2", 11, 50.00_eur);
    set("A2", 31, 999.00_eur);  // row 9: nothing at column 66
    set("A6", 20, 20.00_eur);
    set("A6", 30, 30.00_eur);
    set("A6", 27, 4000.00_eur);  // negative bases offset; tax base A6.42 stays 0
    set("L1", 4, 88.00_eur);     // cooperative results: not shown for this regime
    set("L1", 9, 25.00_eur);     // tax rate
    set("L1", 10, 12345.67_eur);
    set("L1", 22, 12345.67_eur);
    set("L2", 30, 100.00_eur);  // other rebates
    set("L4", 4, 300.00_eur);
    set("L4", 17, 17.00_eur);
    set("L7", 5, 111.11_eur);
    set("L7", 15, 222.22_eur);
    set("L5", 21, 5000.00_eur);
    set("L5", 22, 600.00_eur);
    set("TR", 15, 2550.00_eur);  // the State's share, 25.50 %
  }

  // Pages 12 and 14 into the text file; its lines without their line ends.
  std::vector<std::string> printToFile() {
    const shell::testing::InFolder here(folder.path());
    shell::setPrinterMode(true);
    EXPECT_TRUE(shell::startPrintedRun(shell::kViewFile));
    EXPECT_TRUE(VISSO12());
    EXPECT_EQ(shell::outputState().formLine, 52) << "page 14 walks 53 form lines";
    EXPECT_TRUE(shell::endPrintedRun());
    std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
  }
  // The first line of the file that starts with the text after its one blank of margin.
  static std::string fileLine(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
      if (l.rfind(" " + start, 0) == 0) return l;
    return "(no line " + start + ")";
  }
  // The 13 characters of an amount column of a file line; "" when there are only blanks.
  static std::string column(const std::string& l, int c) {
    if (l.size() <= static_cast<std::size_t>(c)) return "";
    const std::string text = l.substr(static_cast<std::size_t>(c), 13);
    return text.find_first_not_of(' ') == std::string::npos ? "" : text;
  }
};

TEST_F(ViewLiquidationTest, PageTwelveOnScreenWritesTheResultAndTheCorrections) {
  fillDeclaration();
  shell::setPrinterMode(false);
  shell::startScreenPage();
  con.type(platform::key::kEnd);  // at the first pause
  EXPECT_FALSE(VISSO12());
  // Form line n is on screen row 2 + n.
  EXPECT_EQ(row(4, 1, 14), "Resultado de l");
  EXPECT_EQ(amount(4, 66), "    50,000.00");
  EXPECT_EQ(amount(6, 53), "    10,000.00");
  EXPECT_EQ(amount(6, 66), "       500.00");
  EXPECT_EQ(amount(7, 66), "    59,500.00") << "the result before the corporate tax";
  EXPECT_EQ(amount(8, 53), "     1,000.00");
  EXPECT_EQ(amount(8, 66), "       200.00");
  EXPECT_EQ(row(9, 53, 26), std::string(26, ' ')) << "zero amounts write nothing";
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(ViewLiquidationTest, PagesTwelveAndFourteenGoToTheTextFileWithTheirValues) {
  fillDeclaration();
  store::workingSet().M_REGCONJU = "+";
  const std::vector<std::string> lines = printToFile();

  struct Case {
    const char* line;  // the start of the form line (Windows-1252)
    int col;
    const char* shown;
  };
  const Case cases[] = {
      {"Resultado de la cuenta", 66, "    50,000.00"},
      {" Impuesto sobre Sociedades", 53, "    10,000.00"},
      {"Resultado antes", 66, "    59,500.00"},
      {" Cambio de criterios", 53, "     1,000.00"},
      {" Cambio de criterios", 66, "       200.00"},
      {" Deducci\xF3n del 30 %", 53, ""},  // A2 row 8: no value at 53
      {" Deducci\xF3n del 30 %", 66, "       300.00"},
      {" Gastos no deducibles: retribuci\xF3n", 53, "        50.00"},
      {" Dotaciones art. 11.12", 53, "        20.00"},
      {" Dotaciones art. 11.12", 66, "        30.00"},
      {"Total correcciones", 53, "     1,070.00"},
      {"Total correcciones", 66, "       530.00"},
      {"Base imponible previa", 66, "     4,000.00"},
      {" Compensaci\xF3n de bases", 66, "     4,000.00"},
      {"BASE IMPONIBLE", 66, "            0"},
      {" Cooperativas: resultados cooperativos", 53, ""},
      {"CUOTA INTEGRA ....", 66, "    12,345.67"},
      {"CUOTA INTEGRA AJUSTADA POSITIVA", 66, "    12,345.67"},
      {" Otras bonificaciones", 53, "       100.00"},
      {"CUOTA INTEGRA TRAS", 66, "            0"},
      {" Importe a restar antes", 53, "       300.00"},
      {" Deducciones sin l", 53, "        17.00"},
      {" Rendimientos del capital", 53, "       111.11"},
      {" Rendimientos del capital", 66, "       222.22"},
      {"LIQUIDO A INGRESAR", 53, "     5,000.00"},
      {"LIQUIDO A INGRESAR", 66, "       600.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(column(fileLine(lines, c.line), c.col), c.shown) << c.line << " at " << c.col;
  EXPECT_EQ(fileLine(lines, "Tipo de gravamen").substr(61), ". 25") << "as text at column 63";
  EXPECT_EQ(fileLine(lines, "Proporci\xF3n aplicable").substr(28, 8), "  25.50 ");
  EXPECT_EQ(lines.back(), " " + std::string(79, '-'));
}

TEST_F(ViewLiquidationTest, JointTaxationSharesNeedTheFlag) {
  fillDeclaration();
  const std::vector<std::string> lines = printToFile();
  EXPECT_EQ(fileLine(lines, "Proporci\xF3n aplicable").find("25.50"), std::string::npos);
}

TEST_F(ViewLiquidationTest, AmountsTooWideAreShownRecognisably) {
  set("A1", 25, 900000000.00_eur);
  set("A1", 26, 400000000.00_eur);
  // Thirteen rows of the A3 block write at column 53 (rows 9 and 10 do not).
  for (int n = 2; n <= 16; ++n) set("A3", n + 2, 999999999.99_eur);
  const std::vector<std::string> lines = printToFile();
  const std::string total = fileLine(lines, "Total correcciones");
  EXPECT_EQ(column(total, 66), "1300000000.00") << "ten integer digits: no separators";
  EXPECT_EQ(column(total, 53), std::string(13, '*')) << "eleven: never a wrong number";
}

}  // namespace
}  // namespace mx::taxoutput
