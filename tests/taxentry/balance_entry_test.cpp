// The balance sheet entry screen on the virtual console over a small working folder.
#include "taxentry/balance_entry.h"

#include "entry_fixture.h"
#include "shell/colors.h"
#include "taxentry/profit_entry.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

using BalanceEntry = EntryTest;

// "+" at the closing prompt, a value into the first field, PgDn ends the page's form, Enter
// accepts it.
void editFirstField(platform::VirtualConsole& con, const char* value) {
  // The keys only queue on the virtual console; the screen reads them in this order once the test
  // runs it with runUntilKeysRunOut.
  con.type("+");
  con.type(value);
  con.type("\r");
  con.type(key::kPgDn);
  con.type("\r");
}

TEST_F(BalanceEntry, TypingIntoSlotOneRedrawsItsSubtotalsTotalAndDifferenceAtOnce) {
  store::workingSet().A_PASI1[0] = 300_eur;
  con.type("+");
  con.type("1000\r");
  // The script ends with the previous-year field of slot 1 still open, so the run returns false
  // and the checks read the screen mid-entry.
  EXPECT_FALSE(runUntilKeysRunOut(ENTRABAL)) << "still in the previous-year field of slot 1";

  EXPECT_NE(row(3).find("BALANCE DE SITUACION: ACTIVO (1/7)"), std::string::npos) << row(3);
  EXPECT_EQ(row(6, 1, 22), "A) ACTIVO NO CORRIENTE");
  // Worked numbers: 1000 typed at row 8 lifts the subtotals at rows 6 and 7 and the total at row
  // 19 to 1,000.00. Row 20 shows the 300 preset in A_PASI1[0], and row 21 shows the difference,
  // 1000 - 300 = 700.
  struct Shown {
    int row;
    const char* value;
  } shown[] = {{8, "     1,000.00"},  {6, "     1,000.00"},  {7, "     1,000.00"},
               {12, "         0.00"}, {19, "     1,000.00"}, {20, "       300.00"},
               {21, "       700.00"}};
  for (const auto& s : shown) EXPECT_EQ(amount(s.row, 49), s.value) << "row " << s.row;
  // Column 65 is the previous year, where nothing was typed on either side, so its difference
  // stays zero.
  EXPECT_EQ(amount(21, 65), "         0.00");
  EXPECT_EQ(store::workingSet().A_ACTI1[0], 0_eur) << "the working set waits for the page";
}

TEST_F(BalanceEntry, CalculatorAndConverterFillAmountFields) {
  con.type("+");
  con.type("+100+50\r");  // the calculator on slot 1 of the current year
  con.type("\r");
  // The converter divides by the fixed peseta rate: 1000 / 166.386 = 6.0101..., shown as 6.01 in
  // the field and in the difference at row 21, since the other side is zero.
  con.type("/1000\r");  // the converter on slot 1 of the previous year: pesetas to euros
  con.type("\r");
  EXPECT_FALSE(runUntilKeysRunOut(ENTRABAL));
  EXPECT_EQ(amount(6, 49), "       150.00");
  EXPECT_EQ(amount(19, 49), "       150.00");
  EXPECT_EQ(amount(6, 65), "         6.01");
  EXPECT_EQ(amount(21, 65), "         6.01");
}

TEST_F(BalanceEntry, WithColourTotalsAreInTheTitleColourAndTheShownResultIsNot) {
  shell::setColorMode(true);
  store::workingSet().A_RESU1[0] = 250_eur;
  // Four Enters accept pages 1 to 4 unedited, so the attributes are read on page 5, where row 11
  // holds the result of the year.
  con.type("\r\r\r\r");
  EXPECT_FALSE(runUntilKeysRunOut(ENTRABAL));
  const auto attrAt = [this](int r, int c) { return con.at(r, c).attr; };
  // Columns 60 and 76 fall inside the 13-character current-year and previous-year amounts, which
  // start at columns 49 and 65.
  EXPECT_EQ(attrAt(6, 60), shell::colors::kTitle.normal) << "subtotal";
  EXPECT_EQ(attrAt(19, 60), shell::colors::kTitle.normal) << "total";
  EXPECT_EQ(attrAt(20, 76), shell::colors::kTitle.normal) << "other side";
  EXPECT_EQ(attrAt(11, 60), shell::colors::kNormal.normal) << "result of the year";
  EXPECT_EQ(attrAt(8, 60), shell::colors::kNormal.unselected) << "field";
}

TEST_F(BalanceEntry, PageFiveShowsTheResultOfTheProfitAndLossOpenedOnPageFour) {
  auto& ws = store::workingSet();
  ws.A_RESU1[0] = 1000_eur;
  ws.A_RESU1[49] = -750_eur;
  ws.A_RESU2[20] = -40_eur;
  con.type("\r\r\r\r");
  EXPECT_FALSE(runUntilKeysRunOut(ENTRABAL)) << "waiting at the closing prompt of page 5";
  EXPECT_NE(row(3).find("(5/7)"), std::string::npos) << row(3);
  // The current-year elements 1000 and -750 come out as a result of 250.00, and -40 at element 20
  // of A_RESU2 is the previous-year result.
  EXPECT_EQ(amount(11, 49), "       250.00");
  EXPECT_EQ(amount(11, 65), "       -40.00");
  EXPECT_EQ(amount(7, 49), "       250.00") << "own funds include the result";
  // Only reaching page 5 already copies both results into element 9 of the liabilities arrays; no
  // page was saved.
  EXPECT_EQ(ws.A_PASI1[9], 250_eur);
  EXPECT_EQ(ws.A_PASI2[9], -40_eur);
}

TEST_F(BalanceEntry, SavedSequenceWritesTheFourRecordsAndResetsTheStates) {
  auto& ws = store::workingSet();
  ws.A_RESU1[0] = 250_eur;
  ws.A_ACTI2[20] = 80_eur;  // kept from an earlier save
  // Three Enters accept pages 1 to 3, the helper edits and accepts page 4, and three more accept
  // pages 5 to 7.
  con.type("\r\r\r");
  editFirstField(con, "1000");  // page 4: subscribed capital
  con.type("\r\r\r");
  ASSERT_TRUE(runUntilKeysRunOut(ENTRABAL));

  ASSERT_EQ(recordsOf("B "), 4);
  // Section 1 takes the page-4 capital at element 0 and the result at element 9. Section 2 keeps
  // the earlier A_ACTI2 value, and section 0 stays zero because page 1 was not edited.
  const auto b = section("B ", 4);
  EXPECT_EQ(b[1][0], 1000_eur);
  EXPECT_EQ(b[1][9], 250_eur) << "result of the year";
  EXPECT_EQ(b[2][20], 80_eur);
  EXPECT_EQ(b[0][0], 0_eur);
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) EXPECT_EQ(companyField(field), "  ");
}

TEST_F(BalanceEntry, AbandoningPageThreeAfterAcceptingPageOneWithChangesSavesPageOne) {
  // Page 1 is edited and accepted, Enter accepts page 2 unedited, and "+" opens page 3, which Esc
  // then abandons.
  editFirstField(con, "1000");
  con.type("\r");
  con.type("+");
  con.type(key::kEsc);
  ASSERT_TRUE(runUntilKeysRunOut(ENTRABAL));
  EXPECT_EQ(store::workingSet().A_ACTI1[0], 1000_eur);
  ASSERT_EQ(recordsOf("B "), 4);
  EXPECT_EQ(section("B ", 1)[0][0], 1000_eur);
  EXPECT_EQ(companyField("ESTADO"), "  ");
}

TEST_F(BalanceEntry, AbandonedOrOnlyShownScreensWriteNothing) {
  struct Case {
    const char* name;
    void (*screen)();
    std::vector<int> keys;
  } cases[] = {
      {"balance, every page accepted unedited",
       ENTRABAL,
       {'\r', '\r', '\r', '\r', '\r', '\r', '\r'}},
      {"balance, page 1 edited then Esc", ENTRABAL, {'+', '5', '\r', key::kEsc}},
      {"profit and loss, every page accepted unedited",
       ENTRAPER,
       {'\r', '\r', '\r', '\r', '\r', '\r', '\r'}},
      {"profit and loss, page 1 edited then Esc", ENTRAPER, {'+', '5', '\r', key::kEsc}},
  };
  // A declaration saved before, consistent with itself.
  auto& ws = store::workingSet();
  // Assets of 500 equal liabilities of 250 + 250, the result 250 at element 9 matches A_RESU1[0],
  // and the distribution holds 250 twice. Showing page 5 therefore writes back the same values
  // that are already stored, as seen in the page-five test, and the comparisons stay equal.
  ws.A_ACTI1[2] = 500_eur;
  ws.A_PASI1[0] = 250_eur;
  ws.A_RESU1[0] = 250_eur;
  ws.A_PASI1[9] = 250_eur;
  ws.A_DIST1[0] = 250_eur;
  ws.A_DIST1[11] = 250_eur;
  // Four empty "B " sections are written before the byte snapshot, so any later write would change
  // the folder's bytes.
  store::writeNumeric(store::areas()["DATOS"], kCompany, "B ",
                      std::vector<store::SectionValues>(4, store::SectionValues{}));
  const store::WorkingSet before = ws;
  const auto bytes = folderBytes();
  // Every case runs on the same working set and folder, so each one must leave both unchanged for
  // the next.
  for (const auto& c : cases) {
    for (int k : c.keys) con.type(k);
    EXPECT_TRUE(runUntilKeysRunOut(c.screen)) << c.name;
    EXPECT_EQ(folderBytes(), bytes) << c.name;
    EXPECT_EQ(ws.A_ACTI1, before.A_ACTI1) << c.name;
    EXPECT_EQ(ws.A_PASI1, before.A_PASI1) << c.name;
    EXPECT_EQ(ws.A_RESU1, before.A_RESU1) << c.name;
    EXPECT_EQ(ws.A_DIST1, before.A_DIST1) << c.name;
    // "L " in place of the two blanks that a save leaves shows that no save ran.
    EXPECT_EQ(companyField("ESTADO"), "L ") << c.name;
  }
}

TEST_F(BalanceEntry, TheDeclarationsOwnLockOnTheCompanyRecordOutlivesTheSave) {
  platform::Table& empre = store::areas()["EMPRE"];
  // NUMERO is numeric, so the seek takes the company number as a double.
  ASSERT_TRUE(empre.seek(static_cast<double>(kCompany)));
  const std::uint32_t recno = empre.recno();
  // The test takes this lock itself before the screen runs; the save that follows must not release
  // it.
  ASSERT_TRUE(empre.lockRecord());
  editFirstField(con, "10");
  con.type("+");
  con.type(key::kEsc);
  ASSERT_TRUE(runUntilKeysRunOut(ENTRABAL));
  EXPECT_EQ(companyField("ESTADO"), "  ");
  EXPECT_TRUE(empre.holdsRecordLock(recno));
}

}  // namespace
}  // namespace mx::taxentry::testing
