// The liquidation screens on the virtual console over a small working folder: the balance
// checks, the five screens saved in order from the tax base, abandoning, the computed state,
// the refusals and what the closing steps write into the deduction records.
#include "../taxentry/entry_fixture.h"
#include "shell/form.h"
#include "store/company_state.h"
#include "store/settings.h"
#include "taxcalc/deduction_limits.h"
#include "taxcalc/liquidation.h"

namespace mx::taxcalc::testing {
namespace {
namespace key = platform::key;
using namespace platform::literals;
using platform::Money;

// Each test starts from a tax base of 100,000 stored at index 39 of the company's A6 record.
class Liquidation : public taxentry::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    setBase(100000_eur);
  }
  // Removes any regime screens a test installed, so they do not carry over into the next test.
  void TearDown() override {
    setRegimeScreens({});
    EntryTest::TearDown();
  }

  void setBase(Money base) {
    store::SectionValues a6{};
    a6[39] = base;
    store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "A6", {a6});
  }
  // Slot numbers are 1-based and stored at index k - 1. Slots that are not listed stay zero, and
  // one section of the record is written.
  void writeRecord(std::string_view code, std::initializer_list<std::pair<int, Money>> slots) {
    store::SectionValues values{};
    for (const auto& [k, v] : slots) values[static_cast<std::size_t>(k - 1)] = v;
    store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, code, {values});
  }
  Items record(std::string_view code) { return section(code, 1).front(); }
  void clearState() {
    store::resetCompanyStates(store::areas()["EMPRE"], taxentry::testing::kCompany, false);
  }
  // Runs F_SOCLIQUI on the scripted keys. The tests expect true when the run ends and false when
  // the script runs out while a screen is still waiting, as in the reduction test.
  bool liquidate() { return runUntilKeysRunOut(F_SOCLIQUI); }
};

// Each case resets the working set and moves one balance value off by a small amount. The space
// key dismisses the message. The run must ring once, show the year's message on row 23, save no L1
// record and leave ESTADO as it was.
TEST_F(Liquidation, UnbalancedSheetOfEitherYearIsRefusedWithItsMessage) {
  struct {
    const char* message;
    std::function<void(store::WorkingSet&)> unbalance;
  } cases[] = {
      {"¡ BALANCE EJERCICIO ACTUAL CON DESCUADRE ! ...",
       [](store::WorkingSet& ws) { ws.A_ACTI1[3] = 0.01_eur; }},
      {"¡ BALANCE EJERCICIO ANTERIOR CON DESCUADRE ! ...",
       [](store::WorkingSet& ws) { ws.A_PASI2[5] = 10_eur; }},
  };
  for (const auto& c : cases) {
    store::workingSet().reset();
    c.unbalance(store::workingSet());
    con.type(" ");
    const int bells = con.bellCount();
    ASSERT_TRUE(liquidate()) << c.message;
    EXPECT_NE(row(23).find(c.message), std::string::npos) << row(23);
    EXPECT_EQ(con.bellCount(), bells + 1);
    EXPECT_EQ(recordsOf("L1"), 0);
    EXPECT_EQ(companyField("ESTADO"), "L ") << "nothing is changed";
  }
}

// Assets of 700 + 300 match liabilities of 1,000. Reaching the gross-tax screen, where '-'
// abandons, shows that the balance check passed.
TEST_F(Liquidation, BalancedSheetsWithAssetsAndLiabilitiesGoOn) {
  auto& ws = store::workingSet();
  ws.A_ACTI1[0] = 700_eur;
  ws.A_ACTI1[20] = 300_eur;
  ws.A_PASI1[31] = 1000_eur;
  con.type("-");
  ASSERT_TRUE(liquidate());
  EXPECT_NE(row(3).find("CUOTA INTEGRA"), std::string::npos) << row(3);
}

// The state is cleared first, so "L " afterwards can only come from the run. One Enter confirms
// each of the five screens without revising it.
TEST_F(Liquidation, EveryScreenConfirmedUnrevisedIsSavedAndTheDeclarationIsComputed) {
  clearState();
  for (int screen = 0; screen < 5; ++screen) con.type("\r");
  ASSERT_TRUE(liquidate());

  // Base 100,000 at 25 %: 25,000 carried through every screen.
  const Items l1 = record("L1");
  EXPECT_EQ(item(l1, 1), 100000_eur);
  EXPECT_EQ(item(l1, 7), 25_eur);
  EXPECT_EQ(item(l1, 8), 25000_eur);
  EXPECT_EQ(item(l1, 10), 25000_eur);
  EXPECT_EQ(item(record("L2"), 40), 25000_eur);
  EXPECT_EQ(item(record("L4"), 1), 25000_eur);
  EXPECT_EQ(item(record("L4"), 25), 25000_eur);
  EXPECT_EQ(item(record("L7"), 22), 25000_eur);
  const Items l5 = record("L5");
  EXPECT_EQ(item(l5, 3), 25000_eur);
  EXPECT_EQ(item(l5, 19), 25000_eur);
  EXPECT_EQ(companyField("ESTADO"), "L ");
  EXPECT_EQ(companyField("CUENTA"), "- ") << "only the tax return's state";
  EXPECT_NE(row(3).find("RESULTADO (5/5)"), std::string::npos) << row(3);
  EXPECT_EQ(row(16, 48, 12), "   25,000.00");

  // A later run abandoned at its first screen leaves the declaration not computed.
  con.type("-");
  ASSERT_TRUE(liquidate());
  EXPECT_EQ(companyField("ESTADO"), "  ");
}

// Enter confirms a screen, '+' opens it for revision, and '-' or Esc abandons it. Only the screens
// confirmed before the abandoned one keep their records, and ESTADO is cleared.
TEST_F(Liquidation, AbandoningAScreenKeepsTheScreensConfirmedBefore) {
  struct {
    const char* name;
    std::vector<int> keys;
    std::vector<const char*> saved, unsaved;
  } cases[] = {
      {"'-' at the third prompt", {'\r', '\r', '-'}, {"L1", "L2"}, {"L4", "L7", "L5"}},
      {"Esc while revising the second", {'\r', '+', key::kEsc}, {"L1"}, {"L2", "L4"}},
  };
  for (const auto& c : cases) {
    platform::Table& datos = store::areas()["DATOS"];
    // DATOS is emptied for each case so the previous case's records are not counted. The table is
    // locked before zap and unlocked afterwards, and the base is written again.
    ASSERT_TRUE(datos.lockTable());
    datos.zap();
    datos.unlockAll();
    setBase(100000_eur);
    for (const int k : c.keys) con.type(k);
    ASSERT_TRUE(liquidate()) << c.name;
    for (const char* code : c.saved) EXPECT_EQ(recordsOf(code), 1) << c.name << " " << code;
    for (const char* code : c.unsaved) EXPECT_EQ(recordsOf(code), 0) << c.name << " " << code;
    EXPECT_EQ(companyField("ESTADO"), "  ") << c.name;
  }
}

// '+' revises L1: the rate is typed on row 12, Enter moves through item 21, and Enter confirms.
// The other four screens are then confirmed. At 30 %, the base of 100,000 gives 30,000.
TEST_F(Liquidation, RevisedRateChangesTheTaxCarriedToTheResult) {
  con.type("+");
  con.type("30\r");  // rate, row 12
  con.type("\r");    // item 21
  con.type("\r");    // confirmed
  for (int screen = 0; screen < 4; ++screen) con.type("\r");
  ASSERT_TRUE(liquidate());
  EXPECT_EQ(item(record("L1"), 7), 30_eur);
  EXPECT_EQ(item(record("L1"), 8), 30000_eur);
  EXPECT_EQ(item(record("L5"), 19), 30000_eur);

  // The stored rate is kept by the next run, even after a negative base.
  setBase(-5000_eur);
  for (int screen = 0; screen < 5; ++screen) con.type("\r");
  ASSERT_TRUE(liquidate());
  EXPECT_EQ(item(record("L1"), 7), 30_eur);
  EXPECT_EQ(item(record("L1"), 8), 0_eur);
  setBase(1000_eur);
  for (int screen = 0; screen < 5; ++screen) con.type("\r");
  ASSERT_TRUE(liquidate());
  EXPECT_EQ(item(record("L1"), 8), 300_eur);
}

// A_DEDUC[27] is the maximum for L2 item 9. The typed 150 is refused with a bell and set back to
// 100, so L2 ends at 25,000 - 100 = 24,900.
TEST_F(Liquidation, ReductionAboveItsMaximumIsSetBackWithTheWarning) {
  store::workingSet().A_DEDUC[27] = 100_eur;  // element 28: item 9 of L2
  writeRecord("D7", {{1, 5_eur}});
  con.type("\r");  // L1
  con.type("+");
  for (int field = 3; field <= 8; ++field) con.type("\r");
  con.type("150\r");  // item 9: refused, set back to 100
  for (int field = 9; field <= 17; ++field) con.type("\r");
  con.type("\r");  // L2 confirmed
  // Bells: the prompt of L1, the first prompt of L2, the refusal, the second prompt of L2 and
  // the prompt of L4, where the script ends.
  EXPECT_FALSE(liquidate());
  EXPECT_EQ(con.bellCount(), 5);
  const Items l2 = record("L2");
  EXPECT_EQ(item(l2, 9), 100_eur);
  EXPECT_EQ(item(l2, 29), 100_eur);
  EXPECT_EQ(item(l2, 40), 24900_eur);
  // The closing step writes the applied reductions into the D7 record that exists, and
  // creates no D8 record.
  const Items d7 = record("D7");
  EXPECT_EQ(item(d7, 1), 5_eur);
  EXPECT_EQ(item(d7, 39), 100_eur);
  EXPECT_EQ(recordsOf("D8"), 0);
}

// With the deduction page flag M_REGDEDU[2] set to "+", the closing step spreads what was applied:
// D3 items 31 and 32 receive the 60 and 30 of items 1 and 2. L4 gives 25,000 - 90 - 700 = 24,210.
TEST_F(Liquidation, AppliedDeductionsAreDistributedIntoTheDeductionRecords) {
  auto& ws = store::workingSet();
  writeRecord("D3", {{1, 60_eur}, {2, 30_eur}, {31, 9_eur}, {32, 9_eur}});
  writeRecord("D4", {{1, 700_eur}});
  ws.A_DEDUC[7] = 90_eur;    // element 8: D3 items 1..12
  ws.A_DEDUC[10] = 700_eur;  // element 11: D4 item 1
  ws.M_REGDEDU[2] = "+";
  for (int screen = 0; screen < 3; ++screen) con.type("\r");
  EXPECT_FALSE(liquidate());

  // Tax 25,000: D3 90 applied in full; D4 item 1 capped at 50 % (12,500), all applied.
  const Items l4 = record("L4");
  EXPECT_EQ(item(l4, 14), 90_eur);
  EXPECT_EQ(item(l4, 18), 700_eur);
  EXPECT_EQ(item(l4, 25), 24210_eur);
  const Items d3 = record("D3");
  EXPECT_EQ(item(d3, 31), 60_eur);
  EXPECT_EQ(item(d3, 32), 30_eur);
  EXPECT_EQ(item(record("D4"), 25), 700_eur);
  EXPECT_EQ(recordsOf("D1"), 0) << "a missing record is not created";
  EXPECT_EQ(recordsOf("D2"), 0);
}

// Without the flag, L4 still applies the 60, but D3 item 31 keeps its stored 9.
TEST_F(Liquidation, NoDistributionWithoutAnyDeductionPageFlag) {
  auto& ws = store::workingSet();
  writeRecord("D3", {{1, 60_eur}, {31, 9_eur}});
  ws.A_DEDUC[7] = 60_eur;
  for (int screen = 0; screen < 3; ++screen) con.type("\r");
  EXPECT_FALSE(liquidate());
  EXPECT_EQ(item(record("L4"), 14), 60_eur);
  EXPECT_EQ(item(record("D3"), 31), 9_eur);
}

// Rows 6 to 9 are passed with Enter. The 95 typed for item 4 is above the 90 pending, so it is set
// back. Then 80 is accepted, applied, and leaves 25,000 - 80 = 24,920 on row 14.
TEST_F(Liquidation, DeductionAboveWhatIsPendingIsRefused) {
  store::workingSet().A_DEDUC[7] = 90_eur;
  con.type("\r\r");
  con.type("+");
  for (int row = 6; row <= 9; ++row) con.type("\r");  // items 2, 5, 3, 7
  con.type("95\r");                                   // item 4: back to 90
  con.type("80\r");
  EXPECT_FALSE(liquidate());
  EXPECT_EQ(row(10, 48, 12), "       80.00");
  EXPECT_EQ(row(10, 66, 12), "       80.00") << "applied";
  EXPECT_EQ(row(14, 63, 12), "   24,920.00");
}

// With DATOS empty, every record reads as zeros: the base is 0, yet the rate falls back to 25 and
// the declaration is still marked computed.
TEST_F(Liquidation, MissingRecordsReadAsZeros) {
  platform::Table& datos = store::areas()["DATOS"];
  ASSERT_TRUE(datos.lockTable());
  datos.zap();
  datos.unlockAll();
  for (int screen = 0; screen < 5; ++screen) con.type("\r");
  ASSERT_TRUE(liquidate());
  const Items l1 = record("L1");
  EXPECT_EQ(item(l1, 1), 0_eur) << "no tax base stored";
  EXPECT_EQ(item(l1, 7), 25_eur);
  EXPECT_EQ(item(record("L5"), 19), 0_eur);
  EXPECT_EQ(companyField("ESTADO"), "L ");
}

TEST_F(Liquidation, AmountBeyondWhatTheTableHoldsIsNotSaved) {
  // 999,999,999.99 at 99.9 % is 998,999,999.99; with 99,999,999.00 added the result no longer
  // fits a field of 13 positions.
  setBase(999999999.99_eur);
  // Confirmation is switched on in both the settings and the shell before the keys are typed. The
  // space key dismisses the message.
  store::settings().setText("MMEMCONFIR", "+");
  shell::setConfirm(true);
  con.type("+");
  con.type("99.9\r");
  con.type("99999999\r");
  con.type("\r");
  con.type(" ");
  ASSERT_TRUE(liquidate());
  EXPECT_NE(row(23).find("¡ IMPORTE DEMASIADO GRANDE EN LA CASILLA 10 !"), std::string::npos)
      << row(23);
  EXPECT_EQ(recordsOf("L1"), 0);
}

// Regimes 3 and 4 need a screen of their own. With none installed, the run shows the not-available
// message and saves nothing.
TEST_F(Liquidation, SpecialRegimeWithoutItsScreenIsNotAvailableYet) {
  for (const char* regime : {"3", "4"}) {
    store::workingSet().M_REGTRIBU = regime;
    con.type(" ");
    ASSERT_TRUE(liquidate()) << regime;
    EXPECT_NE(row(23).find("aún no está disponible"), std::string::npos) << row(23);
    EXPECT_EQ(recordsOf("L1"), 0) << regime;
  }
}

// The second regime screen is the one run for regime 4; returning true lets the liquidation go on.
// The first run stops at the L1 prompt, which already shows the cooperative results and the 1,000
// offset. The Enter that follows confirms L1.
TEST_F(Liquidation, CooperativeGrossTaxFromItsResultsScreen) {
  auto& ws = store::workingSet();
  ws.M_REGTRIBU = "4";
  ws.M_TIPOCOOP = 20;
  writeRecord("CO", {{21, 10000_eur}, {22, 2000_eur}});
  writeRecord("D5", {{30, 1000_eur}});
  int cooperativeScreens = 0;
  setRegimeScreens({{}, [&] {
                      ++cooperativeScreens;
                      return true;
                    }});
  EXPECT_FALSE(liquidate());
  EXPECT_EQ(cooperativeScreens, 1);
  EXPECT_EQ(row(6, 48, 12), "   10,000.00");
  EXPECT_EQ(row(16, 49, 12), "    1,000.00") << "requested offset";

  con.type("\r");
  EXPECT_FALSE(liquidate());
  // 10,000 x 20 % + 2,000 x 25 % = 2,500, less the 1,000 pending.
  const Items l1 = record("L1");
  EXPECT_EQ(item(l1, 8), 2500_eur);
  EXPECT_EQ(item(l1, 12), 1000_eur);
  EXPECT_EQ(item(l1, 10), 1500_eur);
}

// The first regime screen returns false, which abandons the partner list before L1 is saved. With
// type 2, the base of -300 is stored as 0; with type 3 it stays negative.
TEST_F(Liquidation, TransparentEntityBaseForThePartnersIsNeverNegativeBelowTypeThree) {
  auto& ws = store::workingSet();
  ws.M_REGTRIBU = "3";
  ws.M_TIPOTRAN = "2";
  setBase(-300_eur);
  setRegimeScreens({[] { return false; }, {}});
  ASSERT_TRUE(liquidate());
  EXPECT_EQ(ws.M_BASETRAN, 0_eur);
  ws.M_TIPOTRAN = "3";
  ASSERT_TRUE(liquidate());
  EXPECT_EQ(ws.M_BASETRAN, -300_eur);
  EXPECT_EQ(recordsOf("L1"), 0) << "abandoning the partner list ends the liquidation";
}

// A period that ends before it starts is refused with a message. From 1 January to 30 June is 181
// days, so the band is 300,000 x 181 / 365 = 148,767.12.
TEST_F(Liquidation, NewCompanyBandNeedsAPeriodWithDays) {
  auto& ws = store::workingSet();
  ws.M_REDUDIME = "5";
  auto& run = store::runState();
  run.MPERINI = platform::Date::fromYmd(2019, 12, 31);
  run.MPERFIN = platform::Date::fromYmd(2019, 1, 1);
  con.type(" ");
  ASSERT_TRUE(liquidate());
  EXPECT_NE(row(23).find("¡ PERIODO IMPOSITIVO INCORRECTO !"), std::string::npos) << row(23);
  EXPECT_EQ(recordsOf("L1"), 0);

  // A 181-day period: band 148,767.12, gross tax on 400,000 of 72,561.65.
  run.MPERINI = platform::Date::fromYmd(2019, 1, 1);
  run.MPERFIN = platform::Date::fromYmd(2019, 6, 30);
  setBase(400000_eur);
  con.type("\r");
  EXPECT_FALSE(liquidate());
  EXPECT_EQ(item(record("L1"), 8), 72561.65_eur);
}

}  // namespace
}  // namespace mx::taxcalc::testing
