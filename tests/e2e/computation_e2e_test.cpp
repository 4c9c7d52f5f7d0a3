// The tax computation in the real program in a real terminal (tmux, 80 x 25): a profit and a
// balanced sheet entered through their screens, negative bases pending entered on the loss
// screen, then option 8 of the other data menu confirmed to the end; the tax base and the
// liquidation are read back from the tables with python3-dbf.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "platform/date.h"

using mx::e2e::atMenu;
using mx::e2e::atPrompt;
using mx::e2e::choose;
using mx::e2e::confirmEach;
using mx::e2e::edit;
using mx::e2e::leaveFromChooser;
using mx::e2e::reachMainMenu;
using mx::e2e::readerLines;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

// The tax base and liquidation records of company 7 (code and slots 1..50), and its ESTADO.
const char* kReader = R"(
import dbf
t = dbf.Table('SOCDATOS.DBF'); t.open(dbf.READ_ONLY)
for r in t:
    if not dbf.is_deleted(r) and int(r[0]) == 7 and r[1].strip() in ('A1', 'A6', 'D5', 'L1', 'L7', 'L5'):
        print(r[1].strip() + ';' + ';'.join('%.2f' % float(r[k + 1]) for k in range(1, 51)))
e = dbf.Table('SOCEMPRE.DBF'); e.open(dbf.READ_ONLY)
for r in e:
    if int(r.numero) == 7:
        print('ESTADO;' + r.estado + ';')
)";

class Computation : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "  "}, {"CUENTA", "  "}, {"MEMORIA", "  "}}}});
    // A whole calendar year: 365 days, so the offset threshold is 1,000,000.00.
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    empre->go(empre->recordCount());  // company 7, the last one stored
    ASSERT_EQ(empre->getNumber("NUMERO"), 7);
    ASSERT_TRUE(empre->lockRecord());
    empre->put("PERINI", mx::platform::Date::fromYmd(2019, 1, 1));
    empre->put("PERFIN", mx::platform::Date::fromYmd(2019, 12, 31));
    empre->unlockAll();
  }

  std::map<std::string, std::vector<double>> readBack(std::string& estado) const {
    std::map<std::string, std::vector<double>> records;
    for (auto& [code, slots] : readerLines(runPython(kReader), "ESTADO", &estado)) {
      EXPECT_EQ(slots.size(), 50u) << code;
      records[code] = std::move(slots);
    }
    return records;
  }
};

// Figures, worked by hand:
//   profit and loss: turnover 120,000.00, nothing else: accounting result 120,000.00;
//   balance sheet: goodwill 120,000.00 against the result of the year: it balances;
//   D5: negative bases pending 30,000.00 + 20,000.00 = 50,000.00 (slot 29);
//   A1: positive correction 5,000.00 (item 3): result after the corrections 125,000.00;
//   A6: base 125,000.00 is below 1,000,000.00 x 365 / 365, so the whole 50,000.00 pending
//       is offset (items 17 and 25) without the percentage: tax base 75,000.00;
//   L1: general regime, no new-company option, rate 25: gross tax 18,750.00;
//   L2, L4: nothing to reduce or deduct: 18,750.00 carried;
//   L7: payments on account 3,000.00 (item 3): 15,750.00;
//   L5: all of it is the State's: result 15,750.00 to pay; the declaration is computed.
TEST_F(Computation, ProfitAndPendingLossesGiveTheTaxBaseAndResultInTheTables) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "7");
  const std::string declarationMenu = " 1.- PREPARAR DECLARACIONES ";
  ASSERT_TRUE(atMenu(t, declarationMenu));

  // Profit and loss first, so that the balance sheet's result of the year is the profit.
  t.literal("3");
  ASSERT_TRUE(atPrompt(t, "CUENTA DE PERDIDAS Y GANANCIAS (1/6)"));
  edit(t, {"120000"});
  EXPECT_EQ(t.row(21, 49, 13), "   120,000.00");
  t.keys("Enter");
  confirmEach(t, {"(2/6)", "(3/6)", "(4/6)", "(5/6)", "(6/6)", "DISTRIBUCION DEL RESULTADO"});
  ASSERT_TRUE(atMenu(t, declarationMenu));

  t.literal("2");
  ASSERT_TRUE(atPrompt(t, "BALANCE DE SITUACION: ACTIVO (1/7)"));
  edit(t, {"120000"});
  t.keys("Enter");
  confirmEach(t, {"(2/7)", "(3/7)", "(4/7)"});
  confirmEach(t, {"(5/7)", "(6/7)", "(7/7)"});
  ASSERT_TRUE(atMenu(t, declarationMenu));

  // Other data: the negative bases pending on the first loss screen, then the run left.
  const std::string otherData = " 1.5.- OTROS DATOS I.SOCIEDADES ";
  t.literal("5");
  ASSERT_TRUE(atMenu(t, otherData));
  t.literal("3");
  ASSERT_TRUE(atPrompt(t, "COMPENSACION DE BASES IMPONIBLES NEGATIVAS"));
  edit(t, {"30000", "20000"});
  EXPECT_EQ(t.row(18, 66, 12), "   50,000.00");
  t.keys("Enter");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  t.literal("-");
  ASSERT_TRUE(atMenu(t, otherData));

  // Option 8: the correction on A1, the other screens as they stand, the payments on L7.
  t.literal("8");
  ASSERT_TRUE(atPrompt(t, "CORRECCIONES AL RESULTADO CONTABLE (1/6)"));
  EXPECT_EQ(t.row(5, 66, 12), "  120,000.00");
  edit(t, {"", "", "5000"});
  EXPECT_EQ(t.row(21, 66, 12), "  125,000.00");
  t.keys("Enter");
  confirmEach(t, {"(2/6)", "(3/6)", "(4/6)", "(5/6)"});
  ASSERT_TRUE(atPrompt(t, "BASE IMPONIBLE (6/6)"));
  EXPECT_EQ(t.row(15, 66, 12), "   50,000.00") << "the offset applied";
  EXPECT_EQ(t.row(21, 66, 12), "   75,000.00") << "the tax base";
  t.keys("Enter");
  ASSERT_TRUE(atPrompt(t, "CUOTA INTEGRA (1/5)"));
  EXPECT_EQ(t.row(13, 63, 12), "   18,750.00");
  t.keys("Enter");
  confirmEach(t, {"(2/5)", "(3/5)"});
  ASSERT_TRUE(atPrompt(t, "RETENCIONES E INGRESOS A CUENTA (4/5)"));
  edit(t, {"3000"});
  EXPECT_EQ(t.row(16, 66, 12), "   15,750.00");
  t.keys("Enter");
  ASSERT_TRUE(atPrompt(t, "RESULTADO (5/5)"));
  EXPECT_EQ(t.row(16, 48, 12), "   15,750.00");
  t.keys("Enter");
  ASSERT_TRUE(atMenu(t, otherData));

  // Out of the program, so that every table is closed.
  t.literal("-");
  ASSERT_TRUE(atMenu(t, declarationMenu));
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));

  std::string estado;
  auto r = readBack(estado);
  EXPECT_EQ(estado, "L ") << "computed after the last change";
  for (const char* code : {"A1", "A6", "D5", "L1", "L7", "L5"})
    ASSERT_EQ(r[code].size(), 50u) << code << " stored";
  const auto slot = [&r](const char* code, int n) { return r[code][n - 1]; };
  EXPECT_EQ(slot("D5", 29), 50000);
  EXPECT_EQ(slot("A1", 1), 120000) << "the accounting result";
  EXPECT_EQ(slot("A1", 40), 125000);
  EXPECT_EQ(slot("A6", 1), 125000);
  EXPECT_EQ(slot("A6", 21), 50000) << "pending, from D5";
  EXPECT_EQ(slot("A6", 17), 50000);
  EXPECT_EQ(slot("A6", 25), 50000);
  EXPECT_EQ(slot("A6", 40), 75000) << "the tax base";
  EXPECT_EQ(slot("L1", 1), 75000);
  EXPECT_EQ(slot("L1", 7), 25);
  EXPECT_EQ(slot("L1", 8), 18750);
  EXPECT_EQ(slot("L7", 1), 18750);
  EXPECT_EQ(slot("L7", 3), 3000);
  EXPECT_EQ(slot("L7", 22), 15750);
  EXPECT_EQ(slot("L5", 1), 15750);
  EXPECT_EQ(slot("L5", 3), 15750);
  EXPECT_EQ(slot("L5", 11), 15750);
  EXPECT_EQ(slot("L5", 19), 15750) << "the result to pay";
}

}  // namespace
