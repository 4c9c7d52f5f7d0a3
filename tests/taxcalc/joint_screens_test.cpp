// The joint-taxation screens on the virtual console: the volume of operations saved as
// percentages, its refusals, and the liquidation of a company paying jointly: the State's
// share of the result and the foral part apportioned on its last screen. Figures of a regime
// the company no longer has are neither shown nor saved again.
#include "taxcalc/joint_screens.h"

#include "../taxentry/entry_fixture.h"
#include "platform/cp850.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/company_state.h"
#include "store/working_set.h"
#include "taxcalc/deduction_limits.h"
#include "taxcalc/items.h"
#include "taxcalc/liquidation.h"

namespace mx::taxcalc::testing {
namespace {
namespace key = platform::key;
using namespace platform::literals;
using platform::Money;

class JointScreens : public taxentry::testing::EntryTest {
 protected:
  // A new screen, no keys left and the shell at its start-up state, for the next case.
  void fresh() {
    // One test runs several cases, while TearDown runs only once per test. Each case therefore
    // needs an empty console with no leftover keys, and forms and shell state back at start-up.
    con = platform::VirtualConsole();
    shell::resetForms();
    shell::resetShellState();
  }
  void TearDown() override {
    setRegimeScreens({});
    EntryTest::TearDown();
  }
  void writeRecord(std::string_view code, std::initializer_list<std::pair<int, Money>> slots) {
    store::SectionValues values{};
    // Slot k goes to element k - 1, and the values are written as one record under the code for
    // kCompany in the DATOS area.
    for (const auto& [k, v] : slots) values[static_cast<std::size_t>(k - 1)] = v;
    store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, code, {values});
  }
  Items record(std::string_view code) { return section(code, 1).front(); }
};

TEST_F(JointScreens, VolumesAreSavedAsPercentagesTimesAHundred) {
  // Typing '+' at the prompt starts revising the record. The refusal test shows that '-' at the
  // same prompt leaves without saving.
  con.type("+");
  con.type("1000000\r");  // item 1
  con.type("\r");         // item 2
  con.type("250000\r");   // territory 1
  con.type(key::kPgDn);
  con.type("\r");
  // runUntilKeysRunOut is true when the screen returned before the typed keys ran out, and
  // F_SOCCONJU returns true once the record is saved.
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCCONJU()); }));
  const Items tr = record("TR");
  EXPECT_EQ(item(tr, 3), 1000000_eur);
  EXPECT_EQ(item(tr, 4), 250000_eur);
  // Item 8 is the volume not assigned to any territory: 1,000,000 - 250,000 = 750,000.
  EXPECT_EQ(item(tr, 8), 750000_eur);
  // Percentages are stored times a hundred: territory 1's 25 % of the volume becomes 2,500 here
  // and 75 % becomes 7,500 in item 13. On screen they read " 25.00" and " 75.00".
  EXPECT_EQ(item(tr, 9), 2500_eur);
  EXPECT_EQ(item(tr, 13), 7500_eur);
  EXPECT_EQ(row(10, 63, 6), " 25.00");
  EXPECT_EQ(row(14, 63, 6), " 75.00");
  // Saving the volumes leaves ESTADO blank. Only the liquidation below sets it, to "L ".
  EXPECT_EQ(companyField("ESTADO"), "  ");
}

TEST_F(JointScreens, LeavingTheVolumesUnsavedWritesNothing) {
  writeRecord("TR", {{1, 100_eur}, {3, 100_eur}, {8, 100_eur}, {13, 10000_eur}});
  // The record is flushed first, so the byte snapshot already holds it and any later write shows
  // up as a difference.
  store::areas().flushAll();
  const auto before = folderBytes();
  const struct {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"confirmed unrevised", {'\r'}},
      {"Esc while revising", {'+', '5', key::kEsc}},
      {"'-' at the prompt", {'-'}},
  };
  for (const auto& c : cases) {
    fresh();
    for (const int k : c.keys) con.type(k);
    bool result = false;
    ASSERT_TRUE(runUntilKeysRunOut([&] { result = F_SOCCONJU(); })) << c.name;
    // Only confirming without revising returns true. Esc and '-' return false, and in no case are
    // any bytes written.
    EXPECT_EQ(result, c.keys.front() == '\r') << c.name;
    EXPECT_EQ(folderBytes(), before) << c.name;
  }
}

TEST_F(JointScreens, AForalVolumeBeyondTheVolumeOfOperationsIsRefusedWithItsMessage) {
  const struct {
    const char* name;
    const char* volume;
    const char* foral;
    const char* message;
  } cases[] = {
      {"volume of 0", "0", "5", "¡ VOLUMEN DE OPERACIONES NULO: NO PUEDE HABER VOLUMEN FORAL !"},
      {"more than the volume", "100", "100.01",
       "¡ EL VOLUMEN FORAL SUPERA EL VOLUMEN DE OPERACIONES !"},
      {"a negative territory", "100", "-1",
       "¡ EL VOLUMEN DE UN TERRITORIO NO PUEDE SER NEGATIVO !"},
  };
  for (const auto& c : cases) {
    fresh();
    const int bells = con.bellCount();
    con.type("+");
    con.type(std::string(c.volume) + "\r");
    con.type("\r");
    con.type(std::string(c.foral) + "\r");
    // After the refusal the screen waits for a new territory figure, so the keys run out first and
    // the run reports false.
    ASSERT_FALSE(runUntilKeysRunOut([] { F_SOCCONJU(); })) << c.name;
    EXPECT_NE(row(23).find(c.message), std::string::npos) << c.name << ": " << row(23);
    EXPECT_GE(con.bellCount(), bells + 1) << c.name;
    // Row 10 is territory 1's row, the same row where the volume test shows its percentage.
    EXPECT_EQ(con.cursorRow(), 10) << c.name << ": the cursor stays on the territory";
    // A refused entry leaves no TR record behind.
    EXPECT_EQ(recordsOf("TR"), 0) << c.name;
  }
}

TEST_F(JointScreens, JointCompanyLiquidationSplitsTheResultAndApportionsTheForalPart) {
  store::SectionValues a6{};
  // Element 39 is slot 40 of A6. With 100,000 there, the liquidation reaches 25,000 of tax.
  a6[39] = 100000_eur;
  store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "A6", {a6});
  store::workingSet().M_REGCONJU = "+";
  // The State 75 %, territory 1 15 %, territory 2 10 %.
  writeRecord("TR", {{9, 1500_eur}, {10, 1000_eur}, {13, 7500_eur}});
  // One Enter per screen: six screens accept their figures and F_SOCLIQUI ends before the keys run
  // out.
  for (int screen = 0; screen < 6; ++screen) con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut(F_SOCLIQUI));

  // 25,000 of tax: 18,750 for the State, 6,250 foral, 3,750 and 2,500 by territory.
  EXPECT_EQ(item(record("L7"), 23), 18750_eur);
  EXPECT_EQ(item(record("L7"), 24), 6250_eur);
  const Items l5 = record("L5");
  // L5 item 3 holds the State's 75 % (18,750) and item 4 the foral rest (6,250), the same split as
  // L7 items 23 and 24.
  EXPECT_EQ(item(l5, 3), 18750_eur);
  EXPECT_EQ(item(l5, 4), 6250_eur);
  const Items l6 = record("L6");
  // Territory n's amount sits in L6 item 10(n - 1) + 1: 15 % of 25,000 is 3,750 and 10 % is 2,500.
  // Territories 3 and 4 have no share.
  EXPECT_EQ(item(l6, 1), 3750_eur);
  EXPECT_EQ(item(l6, 11), 2500_eur);
  EXPECT_EQ(item(l6, 21), 0_eur);
  EXPECT_EQ(item(l6, 31), 0_eur);
  EXPECT_EQ(item(l6, 10), 3750_eur);
  // The last screen shows the foral total 15 + 10 = 25.00 % on row 8 and its amount on row 9.
  EXPECT_EQ(row(8, 66, 12), "       25.00") << "the foral percentages' total";
  EXPECT_EQ(row(9, 66, 12), "    6,250.00");
  EXPECT_EQ(companyField("ESTADO"), "L ");
}

TEST_F(JointScreens, ResultScreensShowTheStatesAndTheTerritoriesPercentages) {
  store::SectionValues a6{};
  a6[39] = 1000_eur;
  store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "A6", {a6});
  store::workingSet().M_REGCONJU = "+";
  writeRecord("TR", {{9, 1234_eur}, {12, 66_eur}, {13, 8700_eur}});
  // Three Enters leave the liquidation waiting on its fourth screen of five, so the keys run out
  // first and the run reports false.
  for (int screen = 0; screen < 3; ++screen) con.type("\r");
  ASSERT_FALSE(runUntilKeysRunOut(F_SOCLIQUI));
  EXPECT_NE(row(3).find("(4/5)"), std::string::npos) << row(3);
  // Row 21 shows the State's 87.00 and then territories 1 to 4, taken from TR items 9 to 12
  // divided by 100: 1234 becomes 12.34 and 66 becomes 0.66.
  EXPECT_EQ(row(21, 32, 46), " 87.00     12.34      0.00      0.00      0.66");
}

TEST_F(JointScreens, CompanyNotPayingJointlyKeepsTheWholeResultForTheState) {
  store::SectionValues a6{};
  a6[39] = 100000_eur;
  store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "A6", {a6});
  // A blank M_REGCONJU, unlike the '+' of the joint cases, makes the company pay to the State
  // alone.
  store::workingSet().M_REGCONJU = " ";
  // A volume screen filled once, and figures of an earlier joint liquidation.
  writeRecord("TR", {{9, 2500_eur}, {13, 7500_eur}});
  writeRecord("L5", {{4, 999_eur}, {8, 11_eur}, {16, 12_eur}, {24, 13_eur}});
  writeRecord("L7", {{24, 999_eur}});
  // Five Enters finish this liquidation, one fewer than the joint case, and no L6 record is
  // written.
  for (int screen = 0; screen < 5; ++screen) con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut(F_SOCLIQUI));
  const Items l5 = record("L5");
  EXPECT_EQ(item(l5, 3), 25000_eur);
  // Figures left in L5 by the earlier joint liquidation are rewritten as zero, not kept.
  for (const int n : {4, 8, 16, 24}) EXPECT_EQ(item(l5, n), 0_eur) << "L5 item " << n;
  EXPECT_EQ(item(record("L7"), 24), 0_eur);
  EXPECT_EQ(recordsOf("L6"), 0);
}

TEST_F(JointScreens, FiguresOfAnEarlierRegimeDoNotReachTheGrossTaxRecord) {
  store::SectionValues a6{};
  a6[39] = 1000_eur;
  store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "A6", {a6});
  // L1 saved when the company was a cooperative, then a transparent entity of type "5".
  writeRecord("L1", {{7, 25_eur},
                     {2, 500_eur},
                     {3, 400_eur},
                     {4, 300_eur},
                     {5, 200_eur},
                     {6, 100_eur},
                     {9, 50_eur},
                     {11, 60_eur},
                     {12, 70_eur},
                     {13, 80_eur},
                     {14, 90_eur}});
  // M_REGTRIBU is '0' here, so the figures saved under the cooperative regime must not survive the
  // next save of L1.
  store::workingSet().M_REGTRIBU = "0";
  con.type("\r");
  // One Enter passes only the first screen. The run still reports false, yet L1 has already been
  // rewritten.
  ASSERT_FALSE(runUntilKeysRunOut(F_SOCLIQUI));
  const Items l1 = record("L1");
  for (const int n : {2, 3, 4, 5, 6, 9, 11, 12, 13, 14}) EXPECT_EQ(item(l1, n), 0_eur) << n;
  // Item 8 is the gross tax recomputed from A6's 1,000, a quarter of it: 250.
  EXPECT_EQ(item(l1, 8), 250_eur);
}

}  // namespace
}  // namespace mx::taxcalc::testing
