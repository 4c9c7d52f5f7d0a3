// The cooperative and grouping data screens on the virtual console: what they save, when a
// cooperative's screen is saved unrevised, the refused percentages, and abandoning.
#include "taxentry/regime_screens.h"

#include "entry_fixture.h"
#include "platform/cp850.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/company_state.h"
#include "store/working_set.h"
#include "taxentry/cooperative_results.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

class RegimeScreens : public EntryTest {
 protected:
  // A new screen, no keys left and the shell at its start-up state, for the next case.
  void fresh() {
    // Assigning a fresh console drops the previous screen and any keys still queued.
    con = platform::VirtualConsole();
    shell::resetForms();
    shell::resetShellState();
  }
  void writeRecord(std::string_view code, std::initializer_list<std::pair<int, Money>> slots) {
    store::SectionValues values{};
    // Slot numbers are 1-based here and shifted to the array's 0-based index. Slots not listed
    // stay zero, and the section is written as a single record.
    for (const auto& [k, v] : slots) values[static_cast<std::size_t>(k - 1)] = v;
    store::writeNumeric(store::areas()["DATOS"], kCompany, code, {values});
  }
  Money slot(std::string_view code, int n) {
    // at() checks the index, so a slot number outside the section throws instead of reading past
    // it.
    return section(code, 1).front().at(static_cast<std::size_t>(n - 1));
  }
};

TEST_F(RegimeScreens, CooperativeRevisedSplitsTheResultAndSavesBothBases) {
  store::workingSet().A_DIST1[0] = 12000_eur;
  // The tax base chain's totals: positive 1,000, negative 400, reduction 150, corrections.
  writeRecord("CO", {{23, 1000_eur}, {24, 400_eur}, {25, 150_eur}, {26, 25_eur}, {27, 60_eur}});
  con.type("+");
  con.type("10000\r");  // item 1
  con.type(key::kPgDn);
  con.type("300\r");  // item 10
  con.type(key::kPgDn);
  con.type("\r");
  // The 12,000 accounting result in A_DIST1[0] is split into the 10,000 typed as item 1 (slot 9)
  // and the remaining 2,000 (slots 8 and 15). Slot 21, 10,325, is also drawn on row 17.
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCCOOPE()); }));
  EXPECT_EQ(slot("CO", 1), 10000_eur);
  EXPECT_EQ(slot("CO", 9), 10000_eur);
  EXPECT_EQ(slot("CO", 8), 2000_eur);
  EXPECT_EQ(slot("CO", 15), 2000_eur);
  EXPECT_EQ(slot("CO", 13), 25_eur);
  EXPECT_EQ(slot("CO", 16), 700_eur);
  EXPECT_EQ(slot("CO", 21), 10325_eur);
  EXPECT_EQ(slot("CO", 22), 2000_eur + 700_eur - 400_eur - 150_eur + 60_eur);
  EXPECT_EQ(slot("CO", 23), 1000_eur) << "the chain's totals are kept";
  EXPECT_EQ(row(17, 53, 12), "   10,325.00");
  EXPECT_EQ(companyField("ESTADO"), "  ");
}

TEST_F(RegimeScreens, CooperativeUnrevisedIsSavedOnlyWhenOutOfStep) {
  const struct {
    const char* name;
    Money accounting;
    const char* state;
    bool saved;
  } cases[] = {
      {"results add up, liquidated", 5000_eur, "L ", false},
      {"results add up, changed since the liquidation", 5000_eur, "  ", true},
      {"the accounting result moved", 5000.01_eur, "L ", true},
  };
  // The stored slots 9 and 15 add up to 3000 + 2000 = 5000. The screen is saved unrevised only if
  // the company is not in state "L " or the accounting result no longer equals that sum.
  for (const auto& c : cases) {
    store::setTaxState(store::areas()["EMPRE"], kCompany, c.state);
    writeRecord("CO", {{9, 3000_eur}, {15, 2000_eur}, {5, 2000_eur}});
    store::workingSet().A_DIST1[0] = c.accounting;
    // Pending writes are flushed before the folder is snapshotted, so that only what the screen
    // itself writes shows up as a change.
    store::areas().flushAll();
    const auto before = folderBytes();
    fresh();
    con.type("\r");
    ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCCOOPE()); })) << c.name;
    EXPECT_EQ(folderBytes() != before, c.saved) << c.name;
    if (c.saved) {
      // After a save, slots 9 and 15 add up to the current accounting result again, and the
      // company's state is blank.
      EXPECT_EQ(slot("CO", 9) + slot("CO", 15), c.accounting) << c.name;
      EXPECT_EQ(companyField("ESTADO"), "  ") << c.name;
    }
  }
}

TEST_F(RegimeScreens, AbandonedScreensWriteNothing) {
  // A_DIST1[0] is set out of step with the stored data, so a confirmed screen would write. An
  // unchanged folder therefore shows that each abandoned screen really wrote nothing.
  store::workingSet().A_DIST1[0] = 5000_eur;  // out of step: a confirmation would save
  store::areas().flushAll();
  const auto before = folderBytes();
  const struct {
    const char* name;
    std::function<bool()> screen;
    std::vector<int> keys;
  } cases[] = {
      {"cooperative, Esc while revising", F_SOCCOOPE, {'+', '7', key::kEsc}},
      {"cooperative, '-' at the prompt", F_SOCCOOPE, {'-'}},
      {"grouping data, Esc while revising", F_TRANS2, {'+', '7', '\r', key::kEsc}},
      {"grouping data, '-' at the prompt", F_TRANS2, {'-'}},
  };
  for (const auto& c : cases) {
    fresh();
    for (const int k : c.keys) con.type(k);
    ASSERT_TRUE(runUntilKeysRunOut([&] { EXPECT_FALSE(c.screen()); })) << c.name;
    EXPECT_EQ(folderBytes(), before) << c.name;
  }
}

TEST_F(RegimeScreens, GroupingDataSavedWithPercentagesWithinBounds) {
  const int bells = con.bellCount();
  con.type("+");
  con.type("1000\r");    // item 9
  con.type("100.01\r");  // item 1: refused
  con.type("-5\r");      // refused
  // Both 100.01 and −5 are refused with a bell, and the cursor stays on row 7. The keys run out
  // with the screen still waiting, so the run reports false and nothing is stored.
  ASSERT_FALSE(runUntilKeysRunOut([] { F_TRANS2(); }));
  EXPECT_GE(con.bellCount(), bells + 2);
  EXPECT_EQ(con.cursorRow(), 7);
  EXPECT_EQ(recordsOf("T2"), 0);

  fresh();
  con.type("+");
  con.type("1000\r");  // item 9
  con.type("40\r");    // item 1
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type("77\r");  // item 17
  con.type(key::kPgDn);
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_TRANS2()); }));
  EXPECT_EQ(slot("T2", 9), 1000_eur);
  EXPECT_EQ(slot("T2", 1), 40_eur);
  EXPECT_EQ(slot("T2", 17), 77_eur);
  EXPECT_EQ(companyField("ESTADO"), "  ");
}

TEST_F(RegimeScreens, TransparencyOptionAttributesTheTaxBaseNeverNegativeBelowTypeThree) {
  writeRecord("A6", {{40, -300_eur}});
  const struct {
    const char* type;
    Money base;
  } cases[] = {{"2", 0_eur}, {"3", -300_eur}, {"4", -300_eur}};
  // The tax base is taken from slot 40 of the "A6" record. Type "2" raises −300 to 0, while types
  // "3" and "4" keep −300.
  for (const auto& c : cases) {
    fresh();
    store::workingSet().M_TIPOTRAN = c.type;
    con.type("-");  // the grouping data left: the partner list is not shown
    ASSERT_TRUE(runUntilKeysRunOut(F_SOCTRANS)) << c.type;
    EXPECT_EQ(store::workingSet().M_BASETRAN, c.base) << c.type;
  }
}

}  // namespace
}  // namespace mx::taxentry::testing
