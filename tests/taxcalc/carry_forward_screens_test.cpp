// The carry-forward screens on the virtual console over a small working folder: what a run
// writes, when it writes nothing, what an abandoned run keeps, and the summary and page
// flags after a save.
#include "taxcalc/carry_forward_screens.h"

#include "../taxentry/entry_fixture.h"
#include "store/working_set.h"

namespace mx::taxcalc {
namespace {
namespace key = platform::key;
using namespace platform::literals;
using platform::Money;
using taxentry::testing::EntryTest;
using taxentry::testing::kCompany;

// Runs F_SOCDEDUC on the entry fixture's console with keys typed in advance; pass answers screens
// with a bare Enter, record reads the first record of a section for kCompany, and shown reads a
// 12-character amount from the screen.
class CarryForwardScreens : public EntryTest {
 protected:
  // Accepts, unrevised, the first `screens` screens of the run.
  void pass(int screens) {
    for (int i = 0; i < screens; ++i) con.type("\r");
  }
  // Takes only the first record of the section, the one these screens write.
  store::SectionValues record(std::string_view code) { return section(code, 1).front(); }
  std::string shown(int r, int col) const { return row(r, col, 12); }
};

TEST_F(CarryForwardScreens, ConfirmingEveryScreenUnrevisedWritesNothing) {
  // A stale total in D5: shown recomputed, but not written when the screen is not revised.
  store::SectionValues d5{};
  d5[0] = 100_eur;
  // Item 29 holds a stale total of 1.00 while item 1 is 100.00; flushAll puts both on disk before
  // the folder is snapshotted.
  d5[28] = 1_eur;
  store::writeNumeric(store::areas()["DATOS"], kCompany, "D5", {d5});
  store::areas().flushAll();
  const auto before = folderBytes();
  auto& ws = store::workingSet();
  pass(11);
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCDEDUC()); }));

  // Unchanged bytes show that eleven unrevised screens wrote nothing, not even the recomputed
  // total.
  EXPECT_EQ(folderBytes(), before);
  EXPECT_EQ(record("D5")[28], 1_eur);
  EXPECT_EQ(recordsOf("D1"), 0);
  // The status stays "L " when nothing is saved; the next test shows it blank after a save.
  EXPECT_EQ(companyField("ESTADO"), "L ");
  for (const auto& f : ws.M_REGDEDU) EXPECT_EQ(f, " ");
  EXPECT_EQ(ws.M_RESERCAN, " ");
  for (const Money& e : ws.A_DEDUC) EXPECT_TRUE(e.isZero());
}

TEST_F(CarryForwardScreens, AbandoningAScreenKeepsTheScreensSavedBeforeIt) {
  auto& ws = store::workingSet();
  // "+" opens the screen for revision, each amount followed by Enter fills the next item, PgDn
  // ends the form and Enter confirms the save.
  con.type("+");
  con.type("1000\r");  // item 1
  con.type("250.50\r");
  con.type(key::kPgDn);
  con.type("\r");  // D5 saved
  con.type("+");
  con.type("50\r");  // D1 item 2
  con.type(key::kPgDn);
  con.type("\r");  // D1 part 1 saved
  con.type("+");
  con.type("7\r");
  con.type(key::kEsc);  // D1 part 2 abandoned while editing
  // Esc in the middle of D1 part 2 makes F_SOCDEDUC return false, but D5 and D1 part 1 are already
  // written.
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_FALSE(F_SOCDEDUC()); }));

  const auto d5 = record("D5");
  EXPECT_EQ(d5[0], 1000_eur);
  EXPECT_EQ(d5[1], 250.50_eur);
  // 1000.00 + 250.50 = 1250.50.
  EXPECT_EQ(d5[28], 1250.50_eur) << "the total of the pending bases";
  const auto d1 = record("D1");
  EXPECT_EQ(d1[1], 50_eur);
  EXPECT_EQ(d1[8], 0_eur) << "part 2 was abandoned";
  EXPECT_EQ(recordsOf("D1"), 1);
  EXPECT_EQ(recordsOf("D2"), 0);
  // Summary element 2 follows the saved D1 items 2 to 8, here just the 50.00 of item 2.
  EXPECT_EQ(ws.A_DEDUC[1], 50_eur);
  EXPECT_EQ(ws.M_REGDEDU[0], "+") << "D5 saved";
  EXPECT_EQ(ws.M_REGDEDU[2], "+") << "D1 items 2..8 above 0";
  EXPECT_EQ(ws.M_REGDEDU[3], " ");
  EXPECT_EQ(companyField("ESTADO"), "  ");
  EXPECT_EQ(companyField("CUENTA"), "- ") << "the accounts are not touched";
}

TEST_F(CarryForwardScreens, ReducedAmountsAreSavedAndTheSummaryFollowsTheSave) {
  auto& ws = store::workingSet();
  pass(5);
  con.type("+");
  con.type("100.01\r");  // item 54
  con.type(key::kPgDn);
  con.type("\r");
  // The run waits at D3's prompt when the keys run out.
  ASSERT_FALSE(runUntilKeysRunOut([] { F_SOCDEDUC(); }));

  const auto d2 = record("D2");
  EXPECT_EQ(d2[53], 100.01_eur);
  // Item 63 is 80.01 after 100.01 is typed in item 54, and summary element 5, summed from D2 items
  // 63 to 70, follows it.
  EXPECT_EQ(d2[62], 80.01_eur);
  EXPECT_EQ(ws.A_DEDUC[4], 80.01_eur);
  EXPECT_EQ(ws.A_DEDUC[5], 0_eur);
  for (const auto& f : ws.M_REGDEDU) EXPECT_EQ(f, " ") << "no deduction of 1..51";
}

TEST_F(CarryForwardScreens, SecondPartOfD2ShowsTheFirstGroupTotalSavedByD1) {
  pass(2);
  con.type("+");
  con.type("10\r");  // D1 item 9
  con.type(key::kPgDn);
  con.type("\r");
  con.type("+");
  con.type("0.99\r");  // D2 item 53, the reference amount
  con.type("5\r");     // D2 item 1
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type("\r");
  con.type("-");  // D2 part 2 shown, then discarded
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_FALSE(F_SOCDEDUC()); }));

  EXPECT_EQ(shown(5, 66), "       10.00");
  EXPECT_EQ(shown(19, 66), "        5.00");
  // Rows 5 and 19 show 10.00 from D1 and 5.00 from D2, and row 20 their sum.
  EXPECT_EQ(shown(20, 66), "       15.00");
  auto& ws = store::workingSet();
  EXPECT_EQ(ws.A_DEDUC[2], 10_eur);
  EXPECT_EQ(ws.A_DEDUC[5], 5_eur);
  EXPECT_EQ(ws.A_DEDUC[6], 0.99_eur);
  EXPECT_EQ(ws.M_REGDEDU[3], "+");
  EXPECT_EQ(ws.M_REGDEDU[4], "+");
}

TEST_F(CarryForwardScreens, FlagsRaisedStayRaisedWhenARecordIsSavedEmpty) {
  auto& ws = store::workingSet();
  ws.M_REGDEDU[1] = "+";
  ws.M_REGDEDU[5] = "+";
  // Flags and a summary element raised in advance, before a D3 record of zeros is saved.
  ws.A_DEDUC[7] = 9_eur;
  pass(6);
  con.type("+");
  con.type(key::kPgDn);
  con.type(key::kPgDn);
  con.type("\r");  // D3 saved with zeros
  ASSERT_FALSE(runUntilKeysRunOut([] { F_SOCDEDUC(); }));

  EXPECT_EQ(recordsOf("D3"), 1);
  EXPECT_EQ(ws.M_REGDEDU[1], "+");
  EXPECT_EQ(ws.M_REGDEDU[5], "+");
  // Saving never lowers a flag already raised, but the summary is recomputed from the saved
  // record.
  EXPECT_EQ(ws.A_DEDUC[7], 0_eur) << "the summary follows the record";
}

TEST_F(CarryForwardScreens, SavingTheDeductionPagesRaisesTheirFlagsEvenWithZeros) {
  auto& ws = store::workingSet();
  pass(7);
  for (int screen = 0; screen < 2; ++screen) {  // D7 and D8
    con.type("+");
    con.type(key::kPgDn);
    con.type(key::kPgDn);
    con.type("\r");
  }
  con.type("\r");  // D4
  con.type("+");
  con.type("100\r");  // D6 item 15
  con.type("30\r");   // item 20
  con.type("20\r");   // item 25
  con.type(key::kPgDn);
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCDEDUC()); }));

  EXPECT_EQ(shown(8, 67), "       50.00");
  EXPECT_EQ(recordsOf("D7"), 1);
  EXPECT_EQ(recordsOf("D8"), 1);
  EXPECT_EQ(recordsOf("D4"), 0);
  EXPECT_EQ(ws.M_REGDEDU[0], "+");
  EXPECT_EQ(ws.M_REGDEDU[1], "+");
  EXPECT_EQ(ws.M_RESERCAN, "+");
  // The slot indexes are 0-based, so 14 and 24 are items 15 and 25.
  EXPECT_EQ(record("D6")[14], 100_eur);
  EXPECT_EQ(record("D6")[24], 20_eur);
}

TEST_F(CarryForwardScreens, CooperativeEntersTwentyNegativeAmountsTotalledInItem30) {
  auto& ws = store::workingSet();
  ws.M_REGTRIBU = "4";
  con.type("+");
  // Nineteen items of 1.00 and item 20 of 3.25, so the total in item 30 is 19 + 3.25 = 22.25.
  for (int k = 1; k <= 20; ++k) con.type(k == 20 ? "3.25\r" : "1\r");
  con.type("\r");  // the form ended after item 20: the closing prompt
  ASSERT_FALSE(runUntilKeysRunOut([] { F_SOCDEDUC(); }));

  const auto d5 = record("D5");
  EXPECT_EQ(d5[19], 3.25_eur);
  EXPECT_EQ(d5[29], 22.25_eur);
  EXPECT_EQ(d5[28], 0_eur);
  // For a cooperative the D5 save raises the seventh flag instead of the first.
  EXPECT_EQ(ws.M_REGDEDU[6], "+");
  EXPECT_EQ(ws.M_REGDEDU[0], " ");
}

TEST_F(CarryForwardScreens, CooperativeD5KeepsTheFirstTitleOverTheSecondBody) {
  store::workingSet().M_REGTRIBU = "4";
  ASSERT_FALSE(runUntilKeysRunOut([] { F_SOCDEDUC(); }));
  EXPECT_NE(row(3).find("COMPENSACION DE BASES IMPONIBLES NEGATIVAS"), std::string::npos) << row(3);
  EXPECT_NE(row(5).find("Cuotas tributarias negativas"), std::string::npos) << row(5);
  // The cooperative form stops at item 20, so the row of items 21 to 23 stays blank.
  EXPECT_EQ(row(17, 66, 12), "            ") << "no row for items 21 to 23";
}

TEST_F(CarryForwardScreens, OtherCompaniesGoFromD5StraightToTheFirstD1Block) {
  // Accepting D5 unrevised leads directly to the first D1 block, whose title is on row 3.
  pass(1);
  ASSERT_FALSE(runUntilKeysRunOut([] { F_SOCDEDUC(); }));
  EXPECT_NE(row(3).find("DOBLE IMPOSICION"), std::string::npos) << row(3);
}

}  // namespace
}  // namespace mx::taxcalc
