// The group data and merger screens: their records' texts, what the screens write and read
// back, and the kind of operation they refuse.
#include "taxentry/group_data.h"

#include "entry_fixture.h"
#include "platform/cp850.h"

namespace mx::taxentry::testing {
namespace {
namespace key = platform::key;

using GroupScreens = EntryTest;

// Reads the two text records of the given section for the company in work.
std::vector<std::string> stored(std::string_view code) {
  return store::readText(store::areas()["CARAC"], kCompany, code, 2);
}

// Codes are nine characters packed from the start of each line: code 6 sits at 6 × 9 = 54, and the
// first amount takes the first line's last 15 characters from 63. On the second line those 15 hold
// the number ("  5") and then the second amount.
TEST(GroupRecords, AmountsCodesAndNumberReadBackFromTheirPositions) {
  GroupData d;
  d.codes[0] = "B12345678";
  d.codes[6] = "A00000007";
  d.codes[7] = "X1234567L";
  d.codes[13] = "Z99999999";
  d.first = 1234.56_eur;
  d.second = -99999999.99_eur;
  d.number = 5;
  const auto lines = d.toLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 78u);
  EXPECT_EQ(lines[0].substr(0, 9), "B12345678");
  EXPECT_EQ(lines[0].substr(54, 9), "A00000007");
  EXPECT_EQ(lines[0].substr(63, 15), "        1234.56");
  EXPECT_EQ(lines[1].substr(0, 9), "X1234567L");
  EXPECT_EQ(lines[1].substr(63, 15), "  5-99999999.99");
  const GroupData back = GroupData::fromLines(lines);
  EXPECT_EQ(back.codes, d.codes);
  EXPECT_EQ(back.first, d.first);
  EXPECT_EQ(back.second, d.second);
  EXPECT_EQ(back.number, 5);
}

TEST(MergerRecords, ThirdAmountEndsTheSecondRecordAndReadsBackUnchanged) {
  for (const Money third : {99999999.99_eur, -9999999.99_eur, 0.01_eur, 0_eur}) {
    MergerData d;
    d.kind = "C";
    d.code1 = "B11111111";
    d.name1 = "TRANSMITENTE SA";
    d.code2 = "B22222222";
    d.date = platform::Date::fromYmd(2019, 6, 30);
    d.first = 999999999.99_eur;
    d.second = -99999999.99_eur;
    d.third = third;
    const auto lines = d.toLines();
    ASSERT_EQ(lines[0].size(), 75u);
    // The second line stays 78 characters for the largest, the negative, the smallest and the zero
    // third amount alike.
    ASSERT_EQ(lines[1].size(), 78u) << third;
    EXPECT_EQ(lines[0].substr(55, 8), "30-06-19");
    EXPECT_EQ(lines[1].front(), 'C');
    const MergerData back = MergerData::fromLines(lines);
    EXPECT_EQ(back.kind, "C");
    // The name reads back padded with blanks to 45 characters.
    EXPECT_EQ(back.name1, d.name1 + std::string(45 - d.name1.size(), ' '));
    EXPECT_EQ(back.date, d.date);
    EXPECT_EQ(back.first, d.first);
    EXPECT_EQ(back.second, d.second);
    EXPECT_EQ(back.third, third);
  }
}

TEST_F(GroupScreens, GroupAmountTypedReadsBackAsTyped) {
  // "+" revises and the amount goes into the screen's first field; four PgDn pass the groups and
  // Enter at the closing prompt saves.
  con.type("+");
  con.type("1234.56\r");
  for (int g = 0; g < 4; ++g) con.type(key::kPgDn);
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCGRUPO()); }));
  // The amount lands in the last 12 characters of the first line's 15-character amount field.
  EXPECT_EQ(stored("GR")[0].substr(66, 12), "     1234.56");
  // Saving clears the state field while the account field keeps "- ".
  EXPECT_EQ(companyField("ESTADO"), "  ");
  EXPECT_EQ(companyField("CUENTA"), "- ");

  con.clear();
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCGRUPO()); }));
  // Shown again with a thousands separator, 14 characters wide from column 64.
  EXPECT_EQ(row(6, 64, 14), "      1,234.56");
  EXPECT_EQ(GroupData::fromLines(stored("GR")).first, 1234.56_eur);
}

TEST_F(GroupScreens, ConfirmingUnrevisedWritesNothing) {
  // Flushing first makes the snapshot hold whatever was already pending, so only writes made by
  // the two screens could change it.
  store::areas().flushAll();
  const auto before = folderBytes();
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCGRUPO()); }));
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCFUSIO()); }));
  EXPECT_EQ(folderBytes(), before);
  EXPECT_EQ(companyField("ESTADO"), "L ");
}

TEST_F(GroupScreens, MergerKindOtherThanABOrCIsRefused) {
  const int bells = con.bellCount();
  con.type("+");
  con.type("X");  // refused: the cursor stays
  con.type(" ");  // refused too
  con.type("b");
  con.type("B33333333");  // the ninth character leaves the field
  con.type("ABSORBIDA SL\r");
  for (int g = 0; g < 2; ++g) con.type(key::kPgDn);
  con.type("1\r2\r");
  con.type("99999999.99\r");
  con.type("\r");
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_TRUE(F_SOCFUSIO()); }));
  // Each refusal is signalled by the check and by the field that keeps the cursor.
  EXPECT_EQ(con.bellCount() - bells, 4);
  // con.text gives the screen's code page 850 bytes; converting them lets the accented name be
  // compared.
  EXPECT_EQ(platform::toUtf8(con.text(6, 50, 8)), "Escisión");
  const auto lines = stored("FU");
  // The typed "b" is stored as kind "B" at position 0, followed by the code and then, from 10, the
  // name.
  EXPECT_EQ(lines[0].substr(0, 10), "BB33333333");
  EXPECT_EQ(lines[0].substr(10, 12), "ABSORBIDA SL");
  EXPECT_EQ(lines[1].front(), 'B');
  const MergerData back = MergerData::fromLines(lines);
  // "1\r2\r" filled the first two amounts with 1 and 2 euros.
  EXPECT_EQ(back.first, 1_eur);
  EXPECT_EQ(back.second, 2_eur);
  EXPECT_EQ(back.third, 99999999.99_eur);
}

TEST_F(GroupScreens, AbandonedScreenWritesNothing) {
  con.type("+");
  con.type("500\r");
  con.type(key::kEsc);
  // Esc returns false, and the screen creates no "GR" section for the company.
  ASSERT_TRUE(runUntilKeysRunOut([] { EXPECT_FALSE(F_SOCGRUPO()); }));
  platform::Table& carac = store::areas()["CARAC"];
  EXPECT_FALSE(carac.seek(store::sectionKey(kCompany, "GR")));
}

}  // namespace
}  // namespace mx::taxentry::testing
