// A cooperative paying jointly to the State and the foral territories, computed in the real
// program in a real terminal (tmux, 80 x 25): its results entered on the cooperative screen,
// its volume of operations on the joint-taxation screen, then option 8 confirmed to the end;
// the cooperative's bases, the gross tax, the State's share and the foral apportionment are
// read back from the tables with python3-dbf.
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

const char* kReader = R"(
import dbf
t = dbf.Table('SOCDATOS.DBF'); t.open(dbf.READ_ONLY)
for r in t:
    if not dbf.is_deleted(r) and int(r[0]) == 7 and r[1].strip() in ('CO', 'TR', 'L1', 'L7', 'L5', 'L6'):
        print(r[1].strip() + ';' + ';'.join('%.2f' % float(r[k + 1]) for k in range(1, 41)))
)";

class Regimes : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies(
        {{7, "COOPERATIVA SIETE", {{"ESTADO", "  "}, {"CUENTA", "  "}, {"MEMORIA", "  "}}}});
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    empre->go(empre->recordCount());
    ASSERT_TRUE(empre->lockRecord());
    empre->put("PERINI", mx::platform::Date::fromYmd(2019, 1, 1));
    empre->put("PERFIN", mx::platform::Date::fromYmd(2019, 12, 31));
    empre->unlockAll();
    // The characteristics: a cooperative ("4") at the 20 % rate, paying jointly ("+").
    std::filesystem::rename(folder_ / "SOCCARAC.RES", folder_ / "SOCCARAC.DBF");
    auto carac = mx::platform::Table::open(folder_ / "SOCCARAC.DBF");
    std::string characteristics(78, ' ');
    characteristics[0] = '4';
    characteristics[2] = '+';
    characteristics.replace(42, 2, "20");
    carac->appendBlank();
    carac->put("EMPRESA", 7.0);
    carac->put("APARTADO", "I3");
    carac->put("TEXTO", std::string_view(characteristics));
    carac->unlockAll();
  }

  std::map<std::string, std::vector<double>> readBack() const {
    std::map<std::string, std::vector<double>> records;
    for (auto& [code, slots] : readerLines(runPython(kReader))) {
      EXPECT_EQ(slots.size(), 40u) << code;
      records[code] = std::move(slots);
    }
    return records;
  }
};

// Figures, worked by hand:
//   accounting result 120,000.00 (turnover), 100,000.00 of it cooperative: the extra-
//   cooperative column gets the other 20,000.00 as the unassigned difference;
//   the tax base chain reduces the result by 60,000.00, 50,000.00 of which is entered on the
//   cooperative column: bases 50,000.00 and 20,000.00 - 10,000.00 = 10,000.00;
//   gross tax 50,000.00 x 20 % + 10,000.00 x 25 % = 12,500.00;
//   volume 1,000,000.00 with 250,000.00 in the first foral territory: 25 % foral, 75 % State;
//   result 12,500.00: 9,375.00 for the State, 3,125.00 foral, all of it the first territory's.
TEST_F(Regimes, CooperativePayingJointlyIsComputedToTheCent) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "7");
  const std::string declarationMenu = " 1.- PREPARAR DECLARACIONES ";
  ASSERT_TRUE(atMenu(t, declarationMenu));

  t.literal("3");
  ASSERT_TRUE(atPrompt(t, "CUENTA DE PERDIDAS Y GANANCIAS (1/6)"));
  edit(t, {"120000"});
  t.keys("Enter");
  confirmEach(t, {"(2/6)", "(3/6)", "(4/6)", "(5/6)", "(6/6)", "DISTRIBUCION DEL RESULTADO"});
  ASSERT_TRUE(atMenu(t, declarationMenu));
  t.literal("2");
  ASSERT_TRUE(atPrompt(t, "BALANCE DE SITUACION: ACTIVO (1/7)"));
  edit(t, {"120000"});
  t.keys("Enter");
  confirmEach(t, {"(2/7)", "(3/7)", "(4/7)", "(5/7)", "(6/7)", "(7/7)"});
  ASSERT_TRUE(atMenu(t, declarationMenu));

  const std::string otherData = " 1.5.- OTROS DATOS I.SOCIEDADES ";
  t.literal("5");
  ASSERT_TRUE(atMenu(t, otherData));
  t.literal("5");
  ASSERT_TRUE(atPrompt(t, "REGIMEN FISCAL DE COOPERATIVAS"));
  EXPECT_EQ(t.row(10, 66, 12), "  120,000.00") << "all unassigned before any entry";
  // The cooperative results, then the reduction that falls on them (row 14).
  t.literal("+");
  t.literal("100000");
  t.keys("Enter");
  t.keys("NPage");
  t.keys("Enter");
  t.keys("Enter");
  t.literal("50000");
  t.keys("Enter");
  t.keys("NPage");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?"));
  t.keys("Enter");
  ASSERT_TRUE(atMenu(t, otherData));
  t.literal("6");
  ASSERT_TRUE(atPrompt(t, "TRIBUTACION CONJUNTA"));
  edit(t, {"1000000", "", "250000"}, 1);
  EXPECT_EQ(t.row(14, 63, 6), " 75.00");
  t.keys("Enter");
  ASSERT_TRUE(atMenu(t, otherData));

  t.literal("8");
  confirmEach(t, {"(1/6)", "(2/6)", "(3/6)", "(4/6)", "(5/6)", "BASE IMPONIBLE (6/6)"});
  ASSERT_TRUE(atPrompt(t, "REGIMEN FISCAL DE COOPERATIVAS"));
  t.keys("Enter");
  ASSERT_TRUE(atPrompt(t, "CUOTA INTEGRA (1/5)"));
  EXPECT_EQ(t.row(13, 63, 12), "   12,500.00");
  t.keys("Enter");
  confirmEach(t, {"(2/5)", "(3/5)", "(4/5)", "RESULTADO (5/5)"});
  ASSERT_TRUE(atPrompt(t, "DISTRIBUCION DE LA CUOTA FORAL"));
  EXPECT_EQ(t.row(9, 14, 12), "    3,125.00");
  t.keys("Enter");
  ASSERT_TRUE(atMenu(t, otherData));

  t.literal("-");
  ASSERT_TRUE(atMenu(t, declarationMenu));
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  ASSERT_TRUE(leaveFromChooser(t));

  auto r = readBack();
  for (const char* code : {"CO", "TR", "L1", "L7", "L5", "L6"})
    ASSERT_EQ(r[code].size(), 40u) << code << " stored";
  const auto slot = [&r](const char* code, int n) { return r[code][n - 1]; };
  EXPECT_EQ(slot("CO", 9), 100000);
  EXPECT_EQ(slot("CO", 8), 20000);
  EXPECT_EQ(slot("CO", 25), 60000) << "the reduction the chain wrote";
  EXPECT_EQ(slot("CO", 18), 10000);
  EXPECT_EQ(slot("CO", 21), 50000);
  EXPECT_EQ(slot("CO", 22), 10000);
  EXPECT_EQ(slot("TR", 9), 2500);
  EXPECT_EQ(slot("TR", 13), 7500);
  EXPECT_EQ(slot("L1", 2), 50000);
  EXPECT_EQ(slot("L1", 3), 10000);
  EXPECT_EQ(slot("L1", 7), 20);
  EXPECT_EQ(slot("L1", 8), 12500);
  EXPECT_EQ(slot("L7", 23), 9375);
  EXPECT_EQ(slot("L7", 24), 3125);
  EXPECT_EQ(slot("L5", 3), 9375);
  EXPECT_EQ(slot("L5", 4), 3125);
  EXPECT_EQ(slot("L5", 19), 9375);
  EXPECT_EQ(slot("L5", 20), 3125);
  EXPECT_EQ(slot("L6", 1), 3125);
  EXPECT_EQ(slot("L6", 10), 3125);
  EXPECT_EQ(slot("L6", 31), 0);
}

}  // namespace
