// The balance sheet, the profit and loss and the changes in equity entered in the real program
// in a real terminal (tmux, 80 x 25), then read back from the tables with python3-dbf.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::leaveFromChooser;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

// Every SOCDATOS record of company 7 as its code and its 70 slots, and the company's state
// fields, as python3-dbf reads them.
const char* kReader = R"(
import dbf, sys
t = dbf.Table('SOCDATOS.DBF'); t.open(dbf.READ_ONLY)
for r in t:
    if not dbf.is_deleted(r) and int(r[0]) == 7:
        print(r[1].strip() + ';' + ';'.join('%.2f' % float(r[k + 1]) for k in range(1, 71)))
e = dbf.Table('SOCEMPRE.DBF'); e.open(dbf.READ_ONLY)
for r in e:
    if int(r.numero) == 7:
        print('STATES;' + ''.join('%-2s' % f for f in (r.estado, r.cuenta, r.memoria)) + ';')
)";

class AmountScreens : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "L "}, {"CUENTA", "- "}, {"MEMORIA", "- "}}}});
  }

  static bool atClosingPrompt(const TmuxSession& t, const std::string& title) {
    return t.waitFor(title) && rowShows(t, 23, 4, "¿ CORRECTO ?");
  }
  static bool atMenu(const TmuxSession& t) {
    return t.waitFor(" 1.- PREPARAR DECLARACIONES ") && rowShows(t, 23, 4, "¿ OPCION ?");
  }
  // "+" opens the page; `typed` fills its first fields, PgDn ends it, Enter accepts it.
  static void editPage(TmuxSession& t, const std::vector<std::string>& typed) {
    t.literal("+");
    ASSERT_TRUE(rowShows(t, 23, 4, "[+] Calculadora; [/] Conversor Euros"));
    for (const auto& value : typed) {
      if (!value.empty()) t.keys("-l -- " + value);  // "--": a value may start with "-"
      t.keys("Enter");
    }
    t.keys("NPage");
  }

  // The records of company 7 by code, in table order, and its state fields.
  std::map<std::string, std::vector<std::vector<double>>> readBack(std::string& states) const {
    std::map<std::string, std::vector<std::vector<double>>> records;
    for (auto& [code, slots] :
         mx::e2e::readerLines(runPython(kReader), "STATES", &states)) {
      EXPECT_EQ(slots.size(), 70u) << code;
      records[code].push_back(std::move(slots));
    }
    return records;
  }
};

TEST_F(AmountScreens, BalanceSheetAndProfitAndLossReachTheTables) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "7");
  ASSERT_TRUE(atMenu(t));

  // Balance sheet: goodwill 1,000 (page 1), capital 1,000 (page 4); the rest shown.
  t.literal("2");
  ASSERT_TRUE(atClosingPrompt(t, "BALANCE DE SITUACION: ACTIVO (1/7)"));
  editPage(t, {"1000"});
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  EXPECT_EQ(t.row(6, 49, 13), "     1,000.00");
  EXPECT_EQ(t.row(19, 49, 13), "     1,000.00");
  EXPECT_EQ(t.row(21, 49, 13), "     1,000.00");
  t.keys("Enter");
  for (int page = 2; page <= 3; ++page) {
    ASSERT_TRUE(atClosingPrompt(t, "(" + std::to_string(page) + "/7)"));
    t.keys("Enter");
  }
  ASSERT_TRUE(atClosingPrompt(t, "PATRIMONIO NETO Y PASIVO (4/7)"));
  editPage(t, {"1000"});
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  EXPECT_EQ(t.row(21, 49, 13), "         0.00") << "the balance sheet balances";
  t.keys("Enter");
  for (int page = 5; page <= 7; ++page) {
    ASSERT_TRUE(atClosingPrompt(t, "(" + std::to_string(page) + "/7)"));
    t.keys("Enter");
  }
  ASSERT_TRUE(atMenu(t));

  // Profit and loss: turnover 1,250 (page 1), income tax -250 (page 6), 500 to dividends.
  t.literal("3");
  ASSERT_TRUE(atClosingPrompt(t, "CUENTA DE PERDIDAS Y GANANCIAS (1/6)"));
  editPage(t, {"1250"});
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  EXPECT_EQ(t.row(21, 49, 13), "     1,250.00");
  t.keys("Enter");
  for (int page = 2; page <= 5; ++page) {
    ASSERT_TRUE(atClosingPrompt(t, "(" + std::to_string(page) + "/6)"));
    t.keys("Enter");
  }
  ASSERT_TRUE(atClosingPrompt(t, "(6/6)"));
  editPage(t, {"", "", "", "", "", "", "-250"});
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  EXPECT_EQ(t.row(21, 49, 13), "     1,000.00");
  t.keys("Enter");
  ASSERT_TRUE(atClosingPrompt(t, "DISTRIBUCION DEL RESULTADO"));
  EXPECT_EQ(t.row(7, 50, 12), "    1,000.00");
  t.literal("+");
  ASSERT_TRUE(rowShows(t, 23, 4, "[+] Calculadora; [/] Conversor Euros"));
  t.keys("NPage");                                          // elements 2 and 3 as they are
  for (int field = 0; field < 8; ++field) t.keys("Enter");  // elements 4 to 7, both years
  t.literal("500");
  t.keys("Enter");
  t.keys("NPage");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  EXPECT_EQ(t.row(20, 50, 12), "      500.00");
  t.keys("Enter");
  ASSERT_TRUE(atMenu(t));

  // Out of the program, so that every table is closed.
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));

  std::string states;
  auto records = readBack(states);
  EXPECT_EQ(states, "      ");
  ASSERT_EQ(records["B"].size(), 4u);
  ASSERT_EQ(records["PE"].size(), 2u);
  const auto& b = records["B"];
  EXPECT_EQ(b[0][0], 1000) << "goodwill";
  EXPECT_EQ(b[1][0], 1000) << "capital";
  EXPECT_EQ(b[1][9], 1000) << "result of the year";
  EXPECT_EQ(b[2][0], 0);
  EXPECT_EQ(b[3][9], 0);
  const auto& pe = records["PE"];
  EXPECT_EQ(pe[0][0], 1250);
  EXPECT_EQ(pe[0][49], -250);
  EXPECT_EQ(pe[0][50], 1000) << "distribution: result";
  EXPECT_EQ(pe[0][57], 500) << "distribution: dividends";
  EXPECT_EQ(pe[0][61], 500) << "distribution: remainder";
  EXPECT_EQ(pe[1][50], 0);
}

TEST_F(AmountScreens, ChangesInEquityCarryTheFirstYearsClosingBalance) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "7");
  ASSERT_TRUE(atMenu(t));

  // Capital: 100 at the end of 2017 and 20 in capital increases of 2018.
  t.literal("4");
  ASSERT_TRUE(atClosingPrompt(t, "ESTADO DE CAMBIOS EN EL PATRIMONIO NETO (1 de 8)"));
  std::vector<std::string> typed(19);
  typed[0] = "100";
  typed[18] = "20";  // row 7, after eighteen fields of three columns
  editPage(t, typed);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  EXPECT_EQ(t.row(15, 36, 13), "        20.00");
  EXPECT_EQ(t.row(20, 36, 13), "       120.00");
  t.keys("Enter");
  ASSERT_TRUE(atClosingPrompt(t, "ESTADO DE CAMBIOS EN EL PATRIMONIO NETO (2 de 8)"));
  EXPECT_EQ(t.row(7, 36, 13), "       120.00") << "carried to the opening of 2019";
  t.literal("-");
  ASSERT_TRUE(atMenu(t));

  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));

  std::string states;
  auto records = readBack(states);
  EXPECT_EQ(states, "      ");
  const auto& ec = records["EC"];
  ASSERT_EQ(ec.size(), 4u);
  EXPECT_EQ(ec[0][0], 100);
  EXPECT_EQ(ec[0][6], 20);
  EXPECT_EQ(ec[2][0], 120) << "part 2, column 1, row 1";
  EXPECT_EQ(ec[1][0], 0);
  EXPECT_EQ(ec[3][0], 0);
}

}  // namespace
