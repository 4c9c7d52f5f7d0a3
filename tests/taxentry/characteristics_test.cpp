// The layout of the characteristics records ("I3") to the character, and their round trip
// through the table with deleted records reused.
#include "taxentry/characteristics.h"

#include <gtest/gtest.h>

#include "ident_fixture.h"
#include "store/sections.h"
#include "taxentry/characteristics_page.h"

namespace mx::taxentry::testing {
namespace {

// Every element distinct, so that a value in the wrong place shows.
Characteristics sample() {
  Characteristics c;
  // One character per regime element, in element order.
  const std::string options = "3+ +1+-2+ + +++ 1+2 ++2";  // 23 elements
  for (int k = 1; k <= kRegimeElements; ++k) c.AREGIM[k - 1] = std::string(1, options[k - 1]);
  for (int k = 1; k <= kStaffElements; ++k) {
    // Staff figures are right-aligned to kStaffWidth: element 1 is 11, padded to "    11".
    std::string figure = std::to_string(k * 11);
    c.APERSO[k - 1] = std::string(kStaffWidth - figure.size(), ' ') + figure;
  }
  c.M_HOJASREG = "12AB";
  c.M_TIPOCOOP = 25;
  c.M_TIPOTRAN = "4";
  // 125 with one decimal place is 12.5, laid out as " 12.50" in positions 58 to 63.
  c.M_PARTNOAF = platform::Decimal::fromParts(125, 1);
  c.M_PARTPROF = 100;
  c.M_FECHAFIR = platform::Date::fromYmd(2020, 6, 15);
  // Text lines are kTextLineWidth wide; 13 is the length of the label placed in front of the
  // padding.
  c.ANODAT[0] = "PRIMERA LINEA" + std::string(kTextLineWidth - 13, ' ');
  c.ANODAT[1] = "SEGUNDA LINEA" + std::string(kTextLineWidth - 13, ' ');
  return c;
}

TEST(CharacteristicsLayout, FirstRecordPositions) {
  const std::string t = firstRecord(sample());
  ASSERT_EQ(t.size(), 78u);
  struct Case {
    int from, to;
    const char* text;
  } cases[] = {
      {1, 14, "3+ +1+-2+ + ++"},       // regime elements 1 to 14
      {15, 20, "    11"},              // staff 1
      {21, 38, "    22    33    44"},  // staff 2 to 4
      {39, 42, "12AB"},                // M_HOJASREG
      {43, 44, "25"},                  // cooperative rate
      {45, 45, "4"},                   // kind
      {46, 54, "+ 1+2 ++2"},           // regime elements 15 to 23
      {55, 57, "   "},
      {58, 63, " 12.50"},    // M_PARTNOAF
      {64, 69, "100.00"},    // M_PARTPROF
      {70, 77, "15-06-20"},  // signing date
      {78, 78, " "},
  };
  // Positions are 1-based and inclusive, so the substring starts at from - 1 and is to - from + 1
  // long.
  for (const Case& c : cases)
    EXPECT_EQ(t.substr(c.from - 1, c.to - c.from + 1), c.text) << "positions " << c.from;
}

TEST(CharacteristicsLayout, StaffRecordAndTextLines) {
  const Characteristics c = sample();
  const std::string staff = staffRecord(c);
  // Staff elements 5 to 14 (55 to 154) fill ten 6-wide columns, 60 characters, and spaces pad the
  // record to 78.
  EXPECT_EQ(staff.substr(0, 60), "    55    66    77    88    99   110   121   132   143   154");
  EXPECT_EQ(staff.substr(60), std::string(18, ' '));
  // The 64-character text line is padded with 14 spaces to the record width of 78.
  EXPECT_EQ(textRecord(c.ANODAT[1]), c.ANODAT[1] + std::string(14, ' '));
}

TEST(CharacteristicsLayout, SingleDigitRateIsRightAligned) {
  Characteristics c;
  c.M_TIPOCOOP = 0;
  // Offsets 42 and 43 are positions 43 and 44, the cooperative rate, so 0 is laid out as " 0".
  EXPECT_EQ(firstRecord(c).substr(42, 2), " 0");
}

TEST(CharacteristicsLayout, ReadingRecordsGivesTheValuesBack) {
  const Characteristics c = sample();
  Characteristics back;
  // The text lines are not part of these two records, so only the other fields are compared.
  readFirstRecord(firstRecord(c), back);
  readStaffRecord(staffRecord(c), back);
  EXPECT_EQ(back.AREGIM, c.AREGIM);
  EXPECT_EQ(back.APERSO, c.APERSO);
  EXPECT_EQ(back.M_HOJASREG, c.M_HOJASREG);
  EXPECT_EQ(back.M_TIPOCOOP, 25);
  EXPECT_EQ(back.M_TIPOTRAN, "4");
  EXPECT_EQ(back.M_PARTNOAF, platform::Decimal::fromParts(125, 1));
  EXPECT_EQ(back.M_PARTPROF, 100);
  EXPECT_EQ(back.M_FECHAFIR, c.M_FECHAFIR);
}

TEST(CharacteristicsLayout, RegimeCodeThatIsNoDigitReadsAsGeneral) {
  for (const char* text : {" +", "A", "+", ""}) {
    Characteristics c;
    // Whether the first character is no digit or there is none, element 1 reads "0".
    readFirstRecord(text, c);
    EXPECT_EQ(c.AREGIM[0], "0") << '"' << text << '"';
  }
}

class CharacteristicsTable : public IdentTest {
 protected:
  // The company's "I3" records in index order: text and whether deleted.
  std::vector<std::pair<std::string, bool>> records(int company) {
    std::vector<std::pair<std::string, bool>> out;
    const std::string key = store::sectionKey(company, "I3");
    // Deleted records keep their key and are listed too, so the tests can see which ones were
    // deleted rather than removed.
    for (bool on = carac().seek(key); on && !carac().eof() && carac().currentKey() == key;
         carac().skip(1))
      out.emplace_back(carac().getText("TEXTO"), carac().deleted());
    return out;
  }
};

TEST_F(CharacteristicsTable, SaveAndLoadRoundTripToTheCharacter) {
  const Characteristics c = sample();
  saveCharacteristics(carac(), 7, c);
  const auto stored = records(7);
  // Four records: the first record, the staff record and one record per text line.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].first, firstRecord(c));
  EXPECT_EQ(stored[1].first, staffRecord(c));
  EXPECT_EQ(stored[2].first.substr(0, 64), c.ANODAT[0]);
  EXPECT_EQ(stored[3].first.substr(0, 64), c.ANODAT[1]);

  const Characteristics back = loadCharacteristics(carac(), 7);
  EXPECT_EQ(firstRecord(back), firstRecord(c));
  EXPECT_EQ(staffRecord(back), staffRecord(c));
  EXPECT_EQ(back.ANODAT, c.ANODAT);
}

TEST_F(CharacteristicsTable, BlankLinesLeaveNoTextRecordsAndALaterLineReusesTheDeletedOne) {
  Characteristics c = sample();
  // tableSize is taken after the first save, when all four records exist, so a later append would
  // show as a larger count.
  saveCharacteristics(carac(), 7, c);
  const std::uint32_t tableSize = carac().recordCount();

  c.ANODAT = {std::string(64, ' '), std::string(64, ' ')};
  saveCharacteristics(carac(), 7, c);
  auto stored = records(7);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_FALSE(stored[0].second);
  EXPECT_FALSE(stored[1].second);
  // Blanked text lines have their records deleted, not removed, so the section still holds four
  // records.
  EXPECT_TRUE(stored[2].second) << "the first text line is left deleted";
  EXPECT_TRUE(stored[3].second) << "the second text line is left deleted";
  EXPECT_EQ(loadCharacteristics(carac(), 7).ANODAT, c.ANODAT) << "deleted lines read blank";

  c.ANODAT[1] = "SOLO LA SEGUNDA" + std::string(64 - 15, ' ');
  saveCharacteristics(carac(), 7, c);
  stored = records(7);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(carac().recordCount(), tableSize) << "no record appended";
  // The first deleted record is recalled for the only non-blank line, even though that line is the
  // second one.
  EXPECT_FALSE(stored[2].second) << "the deleted record is recalled";
  EXPECT_EQ(stored[2].first.substr(0, 64), c.ANODAT[1]);
  EXPECT_TRUE(stored[3].second);
  const Characteristics back = loadCharacteristics(carac(), 7);
  // Loading fills ANODAT from the live text records in order, so the second line comes back as the
  // first.
  EXPECT_EQ(back.ANODAT[0], c.ANODAT[1]);
  EXPECT_EQ(back.ANODAT[1], std::string(64, ' '));
}

TEST_F(CharacteristicsTable, OtherCompaniesRecordsAreLeftAlone) {
  Characteristics other = sample();
  saveCharacteristics(carac(), 8, other);
  Characteristics c;
  // A default Characteristics has blank text lines, so company 7 gets only its first and staff
  // records.
  saveCharacteristics(carac(), 7, c);
  const auto stored = records(8);
  ASSERT_EQ(stored.size(), 4u);
  for (const auto& r : stored) EXPECT_FALSE(r.second);
  EXPECT_EQ(records(7).size(), 2u);
}

TEST_F(CharacteristicsTable, NoRecordOrTheDefaultDateGiveTheCarriedDefaults) {
  Characteristics none = loadCharacteristics(carac(), 7);
  // Without a record, the loaded defaults are "8   " for M_HOJASREG and the default signing date.
  EXPECT_EQ(none.M_HOJASREG, "8   ");
  EXPECT_EQ(none.M_FECHAFIR, defaultSigningDate());
  EXPECT_EQ(none.AREGIM[0], "0") << "no record: the general regime";

  Characteristics c = sample();
  c.M_FECHAFIR = defaultSigningDate();
  saveCharacteristics(carac(), 7, c);
  // With the default signing date stored, "8   " is loaded instead of the saved "12AB". With any
  // other date, the stored value comes back.
  EXPECT_EQ(loadCharacteristics(carac(), 7).M_HOJASREG, "8   ");
  c.M_FECHAFIR = platform::Date::fromYmd(2020, 4, 1);
  saveCharacteristics(carac(), 7, c);
  EXPECT_EQ(loadCharacteristics(carac(), 7).M_HOJASREG, "12AB");
}

}  // namespace
}  // namespace mx::taxentry::testing
