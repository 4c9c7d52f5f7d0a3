/*
 * Checks the tax-return view pages 1, 2, 3 and 7 and the view menu, on screen and in the text file
 * VISSOCIE.TXT. The fixture extends the entry fixture with a company name, balance, result and
 * distribution amounts, and settings for the text-file route and a viewer that ends at once.
 * Screen tests start a screen page, queue keys for its pauses and read screen rows. File tests run
 * pages between startPrintedRun and endPrintedRun inside the fixture's folder, then split the file
 * into lines and find each one by its label. The menu tests drive VISUASOC with typed choices and
 * count the bells for refused ones.
 */
#include "taxoutput/view_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../shell/program_folder.h"
#include "../taxentry/entry_fixture.h"
#include "platform/date.h"
#include "platform/money.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/working_set.h"
#include "taxoutput/view_menu.h"

namespace mx::taxoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;
using platform::Money;

class ViewPagesTest : public taxentry::testing::EntryTest {
 protected:
  // Worked sums for the expectations below. Assets are 1000 + 250.50 + 99.99 = 1350.49, and
  // capital is 3000 - 1000 = 2000. The result is 120,000,000 - 40,000 = 119,960,000, an amount
  // with nine integer digits.
  void SetUp() override {
    EntryTest::SetUp();
    store::runState().MNOMBRE = "LIBRERIA DEL PUERTO SL";
    store::WorkingSet& ws = store::workingSet();
    ws.A_ACTI1[0] = 1000.00_eur;       // goodwill
    ws.A_ACTI1[1] = 250.50_eur;        // other intangible assets
    ws.A_ACTI1[20] = 99.99_eur;        // cash
    ws.A_PASI1[0] = 3000.00_eur;       // capital
    ws.A_PASI1[1] = -1000.00_eur;      // capital not called
    ws.A_RESU1[0] = 120000000.00_eur;  // turnover: nine integer digits
    ws.A_RESU1[12] = -40000.00_eur;    // wages
    ws.A_DIST1[0] = 5000.00_eur;
    ws.A_DIST1[1] = -7.00_eur;  // negative: shown as nothing, left out of the sums
    ws.A_DIST1[3] = 500.00_eur;
    ws.A_DIST1[7] = 1000.00_eur;
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMDIRWIN", "true");  // a viewer that ends at once
  }

  // The lines of the text file, without their line ends.
  std::vector<std::string> fileLines() const {
    // The file is read in binary so the "\r\n" line ends stay in the bytes and can be split on.
    std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    // The text after the last "\r\n" is kept as its own line; the separator written last is found
    // there, with no line end after it.
    lines.push_back(bytes.substr(start));
    return lines;
  }
  // The first line of the file that starts with the text after its one blank of margin.
  std::string fileLine(const std::vector<std::string>& lines, const std::string& start) const {
    // rfind at position 0 is a starts-with test, and it needs the one margin blank before the
    // label.
    for (const std::string& l : lines)
      if (l.rfind(" " + start, 0) == 0) return l;
    // A missing line yields this text instead of an empty string, so a failed comparison names the
    // label, and a test can expect it, as the holdings test does.
    return "(no line " + start + ")";
  }
};

TEST_F(ViewPagesTest, BalancePageOnScreenWritesTheAmountsOverTheFormLines) {
  shell::setPrinterMode(false);
  shell::startScreenPage();
  // End is read at the first pause, so VISSO3 stops and returns false with only the first screen
  // written.
  con.type(platform::key::kEnd);  // at the first pause
  EXPECT_FALSE(VISSO3());
  // Form line n is on screen row 2 + n.
  EXPECT_EQ(row(6, 1, 22), "A) ACTIVO NO CORRIENTE");
  // 1,250.50 is 1000 + 250.50, shown on both the heading row and the row after it.
  EXPECT_EQ(row(6, 52, 13), "     1,250.50");
  EXPECT_EQ(row(7, 52, 13), "     1,250.50");
  EXPECT_EQ(row(8, 1, 24), "    1. Fondo de comercio");
  EXPECT_EQ(row(8, 49, 13), "     1,000.00");
  EXPECT_EQ(row(9, 49, 13), "       250.50");
  EXPECT_EQ(row(10, 40, 25), "........" + std::string(17, ' ')) << "a zero amount writes nothing";
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(ViewPagesTest, PagesGoToTheTextFileWithTheirLabelsAndAmounts) {
  const shell::testing::InFolder here(folder.path());
  shell::setPrinterMode(true);
  ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
  EXPECT_TRUE(VISSO3());
  EXPECT_EQ(shell::outputState().formLine, 79) << "page 3 walks 80 form lines";
  // Writes a separator after page 3; the file's last line is also a separator, as the final check
  // shows.
  shell::printPageSeparator();
  EXPECT_TRUE(VISSO7());
  EXPECT_EQ(shell::outputState().formLine, 96) << "page 7 walks 97 form lines";
  ASSERT_TRUE(shell::endPrintedRun());

  const std::vector<std::string> lines = fileLines();
  // The label, a blank, 22 dots, a blank, then the 13-character amount, all after the one-blank
  // margin.
  EXPECT_EQ(fileLine(lines, "    1. Fondo de comercio"),
            " " + std::string("    1. Fondo de comercio") + std::string(" ") +
                std::string(22, '.') + " " + "     1,000.00");
  EXPECT_EQ(fileLine(lines, " VI. Efectivo").substr(52), "        99.99");
  EXPECT_EQ(fileLine(lines, "TOTAL ACTIVO").substr(52), "     1,350.49");
  EXPECT_EQ(fileLine(lines, "  I. Capital").substr(52), "     2,000.00");
  EXPECT_EQ(fileLine(lines, "     2. (Capital no exigido)").substr(49), "    -1,000.00");
  // 120,000,000.00 would take 14 characters, and the expected 13-character text keeps only the
  // thousands comma: 120000,000.00.
  EXPECT_EQ(fileLine(lines, "1. Importe neto").substr(52), "120000,000.00");
  EXPECT_EQ(fileLine(lines, "6. Gastos de personal").substr(52), "   -40,000.00");
  // 120,000,000 - 40,000 = 119,960,000, written in the same 13-character form.
  EXPECT_EQ(fileLine(lines, "D) RESULTADO DEL EJERCICIO").substr(52), "119960,000.00");
  EXPECT_EQ(fileLine(lines, "DISTRIBUCI"), " DISTRIBUCION DEL RESULTADO")
      << "the head of the line is written as a value, the rest is left out";
  EXPECT_EQ(fileLine(lines, "   Remanente"),
            " " + std::string("   Remanente ") + std::string(34, '.'))
      << "a negative distribution amount is left out";
  EXPECT_EQ(fileLine(lines, "   TOTAL BASE DE REPARTO").substr(49), "     5,000.00");
  EXPECT_EQ(fileLine(lines, "   A reservas").substr(49), "       500.00");
  // Sub-items step left: the totals sit at column 49, Legal y estatutarias at 46.
  EXPECT_EQ(fileLine(lines, "      Legal y estatutarias").substr(46), "       500.00");
  EXPECT_EQ(fileLine(lines, "   A remanente y otros").substr(49), "     3,500.00");
  EXPECT_EQ(lines.back(), " " + std::string(79, '-'));
}

TEST_F(ViewPagesTest, IdentificationPageWritesTheCompanyTheCharacteristicsAndThePeople) {
  const shell::testing::InFolder here(folder.path());
  platform::Table& empre = store::areas()["EMPRE"];
  // The company's EMPRE record is found by its code and its record number is stored as MREGISLIS.
  // The record is locked before the fields are put, and unlockAll releases it before the page is
  // printed.
  ASSERT_TRUE(empre.seek(static_cast<double>(taxentry::testing::kCompany)));
  store::runState().MREGISLIS = static_cast<int>(empre.recno());
  ASSERT_TRUE(empre.lockRecord(empre.recno()));
  empre.put("DELEG", "BARCELONA");
  empre.put("NIF", "B12345678");
  empre.put("CNAE", " 4761");
  empre.put("PERINI", platform::Date::fromYmd(2019, 1, 1));
  empre.put("PERFIN", platform::Date::fromYmd(2019, 12, 31));
  empre.unlockAll();
  store::WorkingSet& ws = store::workingSet();
  ws.M_REGTRIBU = "4";
  ws.M_TIPOTRAN = "2";
  // I3: position 4 reduced size, 7 credit entity, 8 complementary declaration, 15-20 and
  // 27-32 the average staff, 52 Canary Islands reserve, 53 new entity under the transitional
  // provision.
  std::string i3(78, ' ');
  i3.replace(0, 1, "4");
  i3.replace(3, 1, "+");
  // At index 6 the two characters fill positions 7 and 8: '+' marks the credit entity, and '1' is
  // the complementary declaration, printed as " 1".
  i3.replace(6, 2, "+1");
  i3.replace(14, 6, "    12");
  i3.replace(26, 6, "     3");
  // Positions 52 and 53 get '+' for the Canary Islands reserve and '2' for the transitional
  // provision; each is checked by an X at column 74.
  i3.replace(51, 2, "+2");
  store::writeText(store::areas()["CARAC"], taxentry::testing::kCompany, "I3", {i3});
  // Builds the first of a person's two 78-character lines: NIF from column 1, name from column 11,
  // and '+' at the 1-based column flagAt.
  auto person = [](const char* nif, const char* name, int flagAt) {
    std::string first(78, ' ');
    first.replace(0, std::string_view(nif).size(), nif);
    first.replace(10, std::string_view(name).size(), name);
    first[static_cast<std::size_t>(flagAt - 1)] = '+';
    return first;
  };
  std::string detail(78, ' ');
  detail.replace(0, 8, "15-06-19");
  detail.replace(10, 9, "NOMBRADO ");
  // Each person takes two lines, the first line and its detail. The person flagged at 49 comes out
  // as the R.: line with its NIF. Those flagged at 48 are listed with the detail's date and text
  // when it has one.
  store::writeText(store::areas()["CARAC"], taxentry::testing::kCompany, "I4",
                   {person("11111111H", "GARCIA PEREZ, ANA", 48), detail,
                    person("22222222J", "LOPEZ RUIZ, JUAN", 49), std::string(78, ' '),
                    person("33333333P", "MARTIN SOTO, EVA", 48), std::string(78, ' ')});
  store::SectionValues l1{};
  l1[0] = -5.00_eur;
  // A single L1 value of -5, which the later check labels L1.3 <= 0.
  store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "L1", {l1});

  shell::setPrinterMode(true);
  ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
  EXPECT_TRUE(VISSO1());
  EXPECT_EQ(shell::outputState().formLine, 43) << "page 1 walks 44 form lines";
  ASSERT_TRUE(shell::endPrintedRun());
  const std::vector<std::string> lines = fileLines();

  EXPECT_EQ(fileLine(lines, "Delegaci"), " Delegaci\xF3n de la AEAT .BARCELONA" +
                                             std::string(19, ' ') + "Inicio per\xEDodo . 01-01-19");
  EXPECT_EQ(fileLine(lines, "Administraci").substr(52), "Fin per\xEDodo .... 31-12-19");
  // Only the first two digits of the CNAE " 4761" are printed.
  EXPECT_EQ(fileLine(lines, "Actividad principal").substr(69), "47");
  EXPECT_EQ(fileLine(lines, "Complementaria").substr(37), " 1");
  EXPECT_EQ(fileLine(lines, "Entidad de cr").substr(74), "X");
  // Left: regime 4, kind 2; right: I3:52. Reduced size on line 20 left, with the base mark.
  EXPECT_EQ(fileLine(lines, "Cooperativa especialm").substr(38, 1), "X");
  EXPECT_EQ(fileLine(lines, "Cooperativa especialm").substr(74), "X");
  EXPECT_EQ(fileLine(lines, "Cooperativa protegida").find('X'), std::string::npos);
  EXPECT_EQ(fileLine(lines, "Empresa de reducida").substr(38, 1), "X");
  EXPECT_EQ(fileLine(lines, "R\xE9gimen fiscal Ley").substr(74), "X") << "L1.3 <= 0";
  EXPECT_EQ(fileLine(lines, "Otros reg").substr(74), "X") << "I3:53 = 2";
  EXPECT_EQ(fileLine(lines, "Establecimiento").find('X'), std::string::npos);
  // The staff counts from I3 positions 15-20 and 27-32 keep their 6-character width at column 64.
  EXPECT_EQ(fileLine(lines, "Personal fijo").substr(64), "    12");
  EXPECT_EQ(fileLine(lines, "Personal no fijo").substr(64), "     3");
  EXPECT_EQ(fileLine(lines, "R.:"),
            " R.: LOPEZ RUIZ, JUAN" + std::string(19, ' ') + "NIF22222222J");
  EXPECT_EQ(fileLine(lines, " 11111111H"),
            "  11111111H  GARCIA PEREZ, ANA" + std::string(19, ' ') + "15-06-19 NOMBRADO");
  EXPECT_EQ(fileLine(lines, " 33333333P"), "  33333333P  MARTIN SOTO, EVA");
}

TEST_F(ViewPagesTest, HoldingsPageWritesPositionHoldersHoldingsAndPartners) {
  const shell::testing::InFolder here(folder.path());
  // Places each piece at its 1-based column on a blank 78-character line.
  const auto text = [](std::initializer_list<std::pair<int, const char*>> parts) {
    std::string l(78, ' ');
    for (const auto& [from, piece] : parts)
      l.replace(static_cast<std::size_t>(from - 1), std::string_view(piece).size(), piece);
    return l;
  };
  platform::Table& carac = store::areas()["CARAC"];
  const int company = taxentry::testing::kCompany;
  // A secretary (position 7), someone without a position, a representative ("R").
  store::writeText(carac, company, "I4",
                   {text({{1, "11111111H"}, {11, "GARCIA PEREZ, ANA"}, {46, "F7"}}),
                    text({{37, "08"}, {39, "CALLE MAYOR 1"}}),
                    text({{1, "22222222J"}, {11, "SIN CARGO"}, {46, "F "}}), text({}),
                    text({{1, "B87654321"}, {11, "REPRESENTA SL"}, {46, "JR"}}), text({})});
  store::writeText(
      carac, company, "P1",
      {text(
          {{1, "A11111111"}, {11, "FILIAL SA"}, {46, "28"}, {48, "   1500.50"}, {58, " 25.00"}})});
  store::writeText(carac, company, "P2",
                   {text({{1, "33333333P"},
                          {11, "SOCIO UNO"},
                          {40, "46"},
                          {42, "      9000"},
                          {52, " 60.00"},
                          {58, "F"},
                          {59, "X"},
                          {60, " 30.00"},
                          {66, " 10.00"}}),
                    text({{1, "44444444A"}, {11, "SOCIO DOS"}, {42, "bad amount"}})});
  shell::setPrinterMode(true);
  ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
  EXPECT_TRUE(VISSO2());
  EXPECT_EQ(shell::outputState().formLine, 25) << "page 2 walks 26 form lines";
  ASSERT_TRUE(shell::endPrintedRun());
  const std::vector<std::string> lines = fileLines();

  // The F of the position "F7" is printed after the NIF. The address and its code "08" come from
  // the person's second line.
  EXPECT_EQ(fileLine(lines, " 11111111H"), "  11111111H   F" + std::string(4, ' ') +
                                               "GARCIA PEREZ, ANA" + std::string(20, ' ') +
                                               "CALLE MAYOR 1" + std::string(4, ' ') + "08");
  EXPECT_EQ(fileLine(lines, " B87654321").substr(14, 18), "J  X REPRESENTA SL");
  EXPECT_EQ(fileLine(lines, " 22222222J"), "(no line  22222222J)") << "no position: not listed";
  // The raw amount "   1500.50" is reformatted to the 13-character "     1,500.50".
  EXPECT_EQ(fileLine(lines, " A11111111"), "  A11111111" + std::string(4, ' ') + "FILIAL SA" +
                                               std::string(29, ' ') + "28" + std::string(3, ' ') +
                                               "     1,500.50" + std::string(1, ' ') + " 25.00");
  // The X from column 59 is printed before the F from column 58. 9000 becomes 9,000.00, and "
  // 60.00" gets one more leading blank.
  EXPECT_EQ(fileLine(lines, " 33333333P"), "  33333333P   X   F   SOCIO UNO" +
                                               std::string(24, ' ') + "46 " + "     9,000.00" +
                                               "  60.00");
  EXPECT_EQ(fileLine(lines, " 44444444A").find_first_of("0123456789,", 12), std::string::npos)
      << "a value that is no number is left out";
  // The percentages at columns 60 and 66 of the first partner's line, 30 and 10, fill the two
  // "Resto de socios" lines at column 72.
  EXPECT_EQ(fileLine(lines, "Resto de socios: % de participaci\xF3n de personas f").substr(72),
            " 30.00");
  EXPECT_EQ(fileLine(lines, "Resto de socios: % de participaci\xF3n de personas j").substr(72),
            " 10.00");
}

TEST_F(ViewPagesTest, TheMenuOffersOnlyTheListedPagesAndPrintsAllOfThemToTheFile) {
  const shell::testing::InFolder here(folder.path());
  // "15" refused (no deduction flag), "00" refused on screen, then "+" to printer mode, "00",
  // and "-" to leave.
  con.type("15");
  con.type("00");
  con.type("+00-");
  const int bells = con.bellCount();
  VISUASOC();
  // Two bells, one for each refused choice.
  EXPECT_EQ(con.bellCount() - bells, 2);
  EXPECT_EQ(row(3).find(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA ") != std::string::npos, true)
      << row(3);
  EXPECT_EQ(row(11, 16, 1), " ") << "page 15 is not in the list";
  EXPECT_EQ(row(10, 16, 1), "»");
  // The run ends back in screen mode.
  EXPECT_FALSE(shell::outputState().printerMode);

  const std::vector<std::string> lines = fileLines();
  std::vector<std::string> headers;
  int separators = 0;
  for (const std::string& l : lines) {
    if (l.rfind(" Empresa : ", 0) == 0) headers.push_back(l);
    if (l == " " + std::string(79, '-')) ++separators;
  }
  // "00" in printer mode writes each listed page once: six headers in page order with the
  // fixture's company 007 and name, and one separator per page.
  EXPECT_EQ(headers, (std::vector<std::string>{
                         " Empresa : 007 LIBRERIA DEL PUERTO SL  PAGINA 1",
                         " Empresa : 007 LIBRERIA DEL PUERTO SL  PAGINA 2",
                         " Empresa : 007 LIBRERIA DEL PUERTO SL  PAGINA 3",
                         " Empresa : 007 LIBRERIA DEL PUERTO SL  PAGINA 7",
                         " Empresa : 007 LIBRERIA DEL PUERTO SL  PAGINA 10",
                         " Empresa : 007 LIBRERIA DEL PUERTO SL  PAGINA 12",
                     }));
  EXPECT_EQ(separators, 6);
}

TEST_F(ViewPagesTest, TheSubmissionFileChoicesOpenTheirScreenAndLeaveTheMenu) {
  const struct {
    const char* choice;
    const char* title;
    const char* mark;
  } cases[] = {{"P ", " 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES ", "-"},
               {"E ", " 1.7.E.- PREPARAR FICHERO INTERNET : I. SOCIEDADES+EC ", "+"}};
  for (const auto& c : cases) {
    // The choice is followed by '-' for the file question and by the mark, which ends up in the
    // company's ESTADO field followed by a blank.
    con.type(c.choice);
    con.type('-');  // no file
    con.type(c.mark);
    VISUASOC();
    EXPECT_NE(row(3).find(c.title), std::string::npos) << row(3);
    EXPECT_EQ(companyField("ESTADO"), std::string(c.mark) + " ") << c.choice;
    // No key is left, so the menu ended after the screen without a further '-' to leave it.
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace mx::taxoutput
