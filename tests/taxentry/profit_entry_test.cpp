// The profit and loss and distribution of the result screen on the virtual console over a
// small working folder.
#include "taxentry/profit_entry.h"

#include "entry_fixture.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

using ProfitEntry = EntryTest;

// The row-21 results are checked as shown on screen. Column 49 shows the 750 held in A_RESU1 (1000
// − 250), and column 65 shows the empty A_RESU2 as zero.
TEST_F(ProfitEntry, ResultOfTheYearIsOnRowTwentyOneOfEveryPage) {
  auto& ws = store::workingSet();
  ws.A_RESU1[0] = 1000_eur;
  ws.A_RESU1[49] = -250_eur;
  for (int page = 1; page <= 6; ++page) {
    // Pages before this one are accepted unedited; the script ends at this page's prompt.
    con.clear();
    // Forms and shell state are reset so each page's run starts the screen from its beginning
    // rather than where the previous iteration stopped.
    shell::resetForms();
    shell::resetShellState();
    for (int p = 1; p < page; ++p) con.type("\r");
    // The script stops at the page's prompt, so the run ends with keys exhausted and the screen
    // still waiting, which runUntilKeysRunOut reports as false.
    EXPECT_FALSE(runUntilKeysRunOut(ENTRAPER)) << page;
    EXPECT_NE(row(3).find("(" + std::to_string(page) + "/6)"), std::string::npos) << row(3);
    EXPECT_EQ(amount(21, 49), "       750.00") << "page " << page;
    EXPECT_EQ(amount(21, 65), "         0.00") << "page " << page;
  }
}

TEST_F(ProfitEntry, TypedLinesCarryTheResultIntoTheBalanceAndTheDistribution) {
  con.type("+");
  con.type("1000\r");
  con.type(key::kPgDn);
  con.type("\r");  // page 1: net turnover
  for (int p = 2; p <= 5; ++p) con.type("\r");
  con.type("+");
  con.type("\r\r\r\r\r\r");  // slots 47 to 49, both years
  con.type("-250\r");        // income tax
  con.type(key::kPgDn);
  con.type("\r");  // page 6 accepted
  con.type("\r");  // distribution shown and accepted
  ASSERT_TRUE(runUntilKeysRunOut(ENTRAPER));

  auto& ws = store::workingSet();
  EXPECT_EQ(ws.A_PASI1[9], 750_eur);
  EXPECT_EQ(ws.A_DIST1[0], 750_eur);
  // The balance section keeps four records. The current year's result lands in the second record
  // at index 9, and the profit section's first record holds the lines at 0–49 and the distribution
  // elements from 50.
  ASSERT_EQ(recordsOf("B "), 4);
  const auto b = section("B ", 4);
  EXPECT_EQ(b[1][9], 750_eur);
  ASSERT_EQ(recordsOf("PE"), 2);
  const auto pe = section("PE", 2);
  EXPECT_EQ(pe[0][0], 1000_eur);
  EXPECT_EQ(pe[0][49], -250_eur);
  EXPECT_EQ(pe[0][50], 750_eur) << "element 1 of the distribution";
  EXPECT_EQ(pe[0][61], 750_eur) << "element 12: all of the base still to apply";
  // Saving the lines blanks these three company fields.
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) EXPECT_EQ(companyField(field), "  ");
}

TEST_F(ProfitEntry, ResultSavedIntoSlotTenLeavesTheRestOfTheBalanceAlone) {
  store::SectionValues r1{}, r2{}, r3{}, r4{};
  r1[0] = 5_eur;
  r2[0] = 7_eur;
  r2[9] = 1_eur;
  r2[31] = 3_eur;
  r3[20] = 9_eur;
  r4[9] = 2_eur;
  store::writeNumeric(store::areas()["DATOS"], kCompany, "B ", {r1, r2, r3, r4});
  auto& ws = store::workingSet();
  ws.A_RESU2[0] = 40_eur;
  con.type("+");
  con.type("1000\r");
  con.type(key::kPgDn);
  con.type("\r");
  con.type(key::kEsc);  // page 2 abandoned: page 1 is still saved
  con.type("+");
  con.type(key::kEsc);
  // Only index 9 of the second and fourth balance records may change, to 1000 and to the 40 of
  // A_RESU2. The first and third records, and the other slots of the second, must come back as
  // written, including r2[31].
  ASSERT_TRUE(runUntilKeysRunOut(ENTRAPER));

  ASSERT_EQ(recordsOf("B "), 4);
  const auto b = section("B ", 4);
  EXPECT_EQ(b[0], r1);
  EXPECT_EQ(b[2], r3);
  EXPECT_EQ(b[1][0], 7_eur);
  EXPECT_EQ(b[1][31], 3_eur);
  EXPECT_EQ(b[1][9], 1000_eur);
  EXPECT_EQ(b[3][9], 40_eur);
  EXPECT_EQ(section("PE", 2)[1][0], 40_eur);
}

TEST_F(ProfitEntry, MissingBalanceRecordsAreAddedAroundTheResult) {
  store::SectionValues r1{};
  r1[0] = 5_eur;
  // Only the first balance record exists, so saving must add the other three around it. The fourth
  // gets a zero result.
  store::writeNumeric(store::areas()["DATOS"], kCompany, "B ", {r1});
  con.type("+");
  con.type("300\r");
  con.type(key::kPgDn);
  con.type("\r");
  con.type("+");
  con.type(key::kEsc);
  ASSERT_TRUE(runUntilKeysRunOut(ENTRAPER));
  ASSERT_EQ(recordsOf("B "), 4);
  const auto b = section("B ", 4);
  EXPECT_EQ(b[0], r1);
  EXPECT_EQ(b[1][9], 300_eur);
  EXPECT_EQ(b[3][9], 0_eur);
  // The added records hold zeros, which other tools read as numbers, not blanks.
  platform::Table& datos = store::areas()["DATOS"];
  const std::string key = store::sectionKey(kCompany, "B ");
  // The loop walks every record under the company's "B " key. Value slots start at field 3, and
  // each must hold some non-blank text.
  for (bool on = datos.seek(key); on; datos.skip(1), on = !datos.eof() && datos.currentKey() == key)
    for (int k = 1; k <= store::kValueSlots; ++k)
      EXPECT_NE(datos.getText(k + 2).find_first_not_of(' '), std::string::npos)
          << "record " << datos.recno() << " slot " << k;
}

TEST_F(ProfitEntry, DistributionRemainderIsTheBaseLessTheApplications) {
  auto& ws = store::workingSet();
  ws.A_RESU1[0] = 750_eur;
  ws.A_DIST1[0] = 750_eur;
  ws.A_DIST1[11] = 750_eur;
  // All six profit pages are accepted unedited, and the distribution is then revised. The base of
  // 750 minus the 500 typed as element 4 leaves a remainder of 250.
  for (int p = 1; p <= 6; ++p) con.type("\r");
  con.type("+");
  con.type(key::kPgDn);  // elements 2 and 3 left as they are
  con.type("500\r");     // element 4
  con.type(key::kPgDn);
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut(ENTRAPER));

  EXPECT_NE(row(3).find("DISTRIBUCION DEL RESULTADO"), std::string::npos) << row(3);
  struct Shown {
    int row;
    const char* value;
  } shown[] = {
      {7, "      750.00"}, {10, "      750.00"}, {20, "      250.00"}, {21, "      750.00"}};
  // Rows 7, 10 and 21 show the 750 of the base, and row 20 the remainder of 250.
  for (const auto& s : shown) EXPECT_EQ(row(s.row, 50, 12), s.value) << "row " << s.row;
  EXPECT_EQ(amount(12, 49), "       500.00");
  EXPECT_EQ(ws.A_DIST1[3], 500_eur);
  EXPECT_EQ(ws.A_DIST1[11], 250_eur);
  const auto pe = section("PE", 2);
  // Element 4 is stored at index 50 + 4 − 1 = 53 and element 12, the remainder, at index 61.
  EXPECT_EQ(pe[0][53], 500_eur);
  EXPECT_EQ(pe[0][61], 250_eur);
}

TEST_F(ProfitEntry, AcceptedLinesRecomputeBothRemaindersEvenWhenTheDistributionIsAbandoned) {
  auto& ws = store::workingSet();
  ws.A_DIST1[3] = 100_eur;  // an application of the current year
  ws.A_DIST2[11] = 99_eur;  // a stale remainder of the previous year
  con.type("+");
  con.type("1000\r");
  con.type("400\r");
  con.type(key::kPgDn);
  con.type("\r");
  for (int p = 2; p <= 6; ++p) con.type("\r");
  con.type("+");
  con.type(key::kEsc);
  ASSERT_TRUE(runUntilKeysRunOut(ENTRAPER));

  // Although the distribution was left with Esc, both remainders are recomputed. Year 1 gives 1000
  // − 100 = 900. In year 2 the 400 typed as its first line replaces the stale 99.
  EXPECT_EQ(ws.A_DIST1[11], 900_eur);
  EXPECT_EQ(ws.A_DIST2[11], 400_eur);
  const auto pe = section("PE", 2);
  EXPECT_EQ(pe[0][61], 900_eur);
  EXPECT_EQ(pe[1][61], 400_eur);
  EXPECT_EQ(pe[1][50], 400_eur);
}

}  // namespace
}  // namespace mx::taxentry::testing
