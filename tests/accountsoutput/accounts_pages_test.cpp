#include "accountsoutput/accounts_pages.h"

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "platform/money.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/working_set.h"

namespace mx::accountsoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;
using testing::AccountsTest;

class AccountsPagesTest : public AccountsTest {
 protected:
  // Runs pages into VISSOCIE.TXT and returns its lines.
  template <typename Pages>
  std::vector<std::string> printed(Pages pages) {
    shell::setPrinterMode(true);
    EXPECT_TRUE(shell::startPrintedRun(shell::kViewFile));
    pages();
    EXPECT_TRUE(shell::endPrintedRun());
    shell::setPrinterMode(false);
    return lines(work / "VISSOCIE.TXT");
  }
};

TEST_F(AccountsPagesTest, BalanceSheetWritesBothYearsAtTheirColumnsAndPassesOverTheDetail) {
  store::WorkingSet& ws = store::workingSet();
  ws.A_ACTI1[0] = 1000.01_eur;  // goodwill: a detail line of the full model
  ws.A_ACTI2[0] = 900.00_eur;
  ws.A_ACTI1[1] = 0.99_eur;
  ws.A_ACTI1[20] = 2500.50_eur;  // cash
  ws.A_ACTI2[20] = -12.34_eur;
  ws.A_PASI1[0] = 3000.00_eur;   // capital subscribed
  ws.A_PASI1[1] = -1000.00_eur;  // capital not called
  ws.A_PASI2[0] = 3000.00_eur;
  const std::vector<std::string> l = printed([] { EXPECT_TRUE(VISCU1()); });
  EXPECT_EQ(shell::outputState().formLine, 79) << "the page walks the 80 lines of its block";

  const std::string heading = lineWith(l, "Ejercicio 2019");
  EXPECT_EQ(at(heading, 67, 11), "EJERCI.2018");
  const std::string intangible = lineWith(l, " I. Inmovilizado intangible");
  EXPECT_EQ(at(intangible, 52, 13), "     1,001.00");
  EXPECT_EQ(at(intangible, 65, 13), "       900.00");
  EXPECT_EQ(lineWith(l, "Fondo de comercio"), "(no line with Fondo de comercio)")
      << "the full model's detail lines are passed over";
  const std::string cash = lineWith(l, " VI. Efectivo");
  EXPECT_EQ(at(cash, 52, 13), "     2,500.50");
  EXPECT_EQ(at(cash, 65, 13), "       -12.34");
  const std::string total = lineWith(l, "TOTAL ACTIVO");
  EXPECT_EQ(at(total, 52, 13), "     3,501.50");
  EXPECT_EQ(at(total, 65, 13), "       887.66");
  EXPECT_EQ(at(lineWith(l, "BALANCE: PATRIMONIO NETO Y PASIVO"), 67, 11), "EJERCI.2018");
  EXPECT_EQ(at(lineWith(l, "  I. Capital"), 52, 13), "     2,000.00");
  EXPECT_EQ(at(lineWith(l, "2. (Capital no exigido)"), 49, 13), "    -1,000.00")
      << "an indented line takes columns 49 and 62";
  EXPECT_EQ(at(lineWith(l, "2. (Capital no exigido)"), 62, 13), "") << "zero writes nothing";
  EXPECT_EQ(at(lineWith(l, "TOTAL PATRIMONIO NETO Y PASIVO"), 52, 13), "     2,000.00");
}

TEST_F(AccountsPagesTest, BalanceSheetOnScreenStopsAtTheFirstPauseWithEnd) {
  store::workingSet().A_ACTI1[20] = 5.00_eur;
  shell::setPrinterMode(false);
  shell::startScreenPage();
  con.type(platform::key::kEnd);
  EXPECT_FALSE(VISCU1());
  EXPECT_EQ(row(5, 67, 11), "EJERCI.2018");
  EXPECT_EQ(row(6, 52, 13), std::string(13, ' ')) << "nothing in the non-current assets";
  EXPECT_EQ(row(7, 1, 27), " I. Inmovilizado intangible");
  EXPECT_EQ(row(8, 1, 29), " II. Inmovilizado material ..") << "two detail lines passed over";
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(AccountsPagesTest, ProfitAndLossGroupsTheFullModelsLinesAndShowsTheFinancialIncome) {
  store::WorkingSet& ws = store::workingSet();
  ws.A_RESU1[0] = 120000.00_eur;
  ws.A_RESU2[0] = 100000.00_eur;
  ws.A_RESU1[3] = -30000.00_eur;  // purchases: inside supplies
  ws.A_RESU1[8] = -0.01_eur;
  ws.A_RESU1[28] = 10.00_eur;      // financial income from holdings
  ws.A_RESU1[32] = 5.00_eur;       // grants of a financial nature
  ws.A_RESU1[49] = -22497.50_eur;  // corporate income tax
  const std::vector<std::string> l = printed([] { EXPECT_TRUE(VISCU2()); });
  EXPECT_EQ(shell::outputState().formLine, 77) << "the page ends before the distribution";
  EXPECT_EQ(at(lineWith(l, "Ejercicio 2019"), 67, 11), "EJERCI.2018");
  const std::string turnover = lineWith(l, "1. Importe neto");
  EXPECT_EQ(at(turnover, 52, 13), "   120,000.00");
  EXPECT_EQ(at(turnover, 65, 13), "   100,000.00");
  EXPECT_EQ(at(lineWith(l, "4. Aprovisionamientos"), 52, 13), "   -30,000.01");
  EXPECT_EQ(lineWith(l, "Consumo de mercader"), "(no line with Consumo de mercader)");
  EXPECT_EQ(at(lineWith(l, "13. Ingresos financieros"), 52, 13), "        15.00");
  EXPECT_EQ(at(lineWith(l,
                        "a) Imputaci\xF3n subvenciones car\xE1"
                        "cter financ."),
               49, 13),
            "         5.00");
  EXPECT_EQ(at(lineWith(l, "b) Otros ingresos financieros"), 49, 13), "        10.00");
  EXPECT_EQ(at(lineWith(l, "D) RESULTADO DEL EJERCICIO"), 52, 13), "    67,517.49");
  EXPECT_EQ(lineWith(l, "DISTRIBUCION"), "(no line with DISTRIBUCION)");
}

TEST_F(AccountsPagesTest, AdministratorsListNamesEveryPositionAndLeavesOutThoseWithoutOne) {
  const std::string second =
      text({{1, "15-06-17"}, {9, " 5"}, {26, " 1234"}, {31, "   56"}, {36, "3"}});
  std::vector<std::string> i4;
  const std::pair<char, const char*> people[] = {
      {'1', "ADMIN.UNICO   "}, {'2', "ADMIN.SOLIDAR."}, {'3', "ADMIN.MANCOMU."},
      {'4', "CONSEJ.DELEGA."}, {'5', "PRESID.CONSEJO"}, {'6', "VICEPRES.CONS."},
      {'7', "SECRETAR.CONS."}, {'8', "VOCAL CONSEJO "}, {'9', "APODERADO     "},
      {'0', "AUDITOR       "}, {'R', "REPRESENTANTE "}};
  for (const auto& [code, name] : people) {
    i4.push_back(text({{11, std::string("PERSONA ") + code}, {47, std::string(1, code)}}));
    i4.push_back(second);
  }
  i4.insert(i4.begin() + 2, {text({{11, "SIN CARGO"}}), text({{1, "01-01-01"}})});
  writeText("I4", i4);
  const std::vector<std::string> l = printed([] { EXPECT_TRUE(VISCUR()); });

  EXPECT_EQ(lineWith(l, "COMPONENTES"),
            " COMPONENTES DEL ORGANO DE ADMINISTRACION Y AUDITORES EN SU CASO");
  EXPECT_EQ(lineWith(l, "EMPRESA : "), " EMPRESA : ALFA Y BETA SL N.I.F. B12345674");
  for (const auto& [code, name] : people) {
    const std::string person = lineWith(l, std::string("PERSONA ") + code);
    EXPECT_EQ(at(person, 37, 14), name) << code;
    EXPECT_EQ(at(person, 51, 8), "15-06-17") << code;
    EXPECT_EQ(at(person, 60, 2), " 5") << code;
    EXPECT_EQ(at(person, 64, 5), " 1234") << code;
    EXPECT_EQ(at(person, 70, 5), "   56") << code;
    EXPECT_EQ(at(person, 76, 1), "3") << code;
  }
  EXPECT_EQ(lineWith(l, "SIN CARGO"), "(no line with SIN CARGO)");
  EXPECT_EQ(lineWith(l, "01-01-01"), "(no line with 01-01-01)")
      << "the second record of a pair left out goes with it";
  EXPECT_EQ(at(lineWith(l, "Firma del certificante"), 10, 22), "Firma del certificante");
}

TEST_F(AccountsPagesTest, AdministratorsListPausesAfterTenPeopleOnScreen) {
  std::vector<std::string> i4;
  for (int i = 1; i <= 11; ++i) {
    i4.push_back(text({{11, "PERSONA " + std::to_string(i)}, {47, "8"}}));
    i4.push_back(text({}));
  }
  writeText("I4", i4);
  shell::startScreenPage();
  con.type(' ');  // after the tenth
  con.type(' ');  // at the end
  EXPECT_TRUE(VISCUR());
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(row(3, 1, 9), "PERSONA 1") << "the eleventh opens the second screen";
}

}  // namespace
}  // namespace mx::accountsoutput
