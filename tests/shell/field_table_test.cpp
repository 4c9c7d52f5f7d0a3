// Pages as tables of fields: every source read as its notation says (XX.n counts EMPRESA and
// APARTADO, XX:a-b is 1-based), every kind written by its encoder at its position, and a table
// whose rows overlap, leave a gap or miss the page length refused.
#include "shell/field_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/cp850.h"

using namespace mx::platform;
using namespace mx::platform::literals;
using namespace mx::shell;
using mx::store::SectionValues;
using mx::store::WorkingSet;

namespace {

// A section source backed by maps. It returns an empty vector for an unknown code and counts every
// call, so the tests can check how often the page reads.
class MapSource : public mx::store::SectionSource {
 public:
  // The transparent comparator lets find take the string_view code without building a string.
  std::map<std::string, std::vector<SectionValues>, std::less<>> numbers;
  std::map<std::string, std::vector<std::string>, std::less<>> lines;
  int reads = 0;
  std::vector<SectionValues> numeric(std::string_view code) override {
    ++reads;
    const auto it = numbers.find(code);
    return it == numbers.end() ? std::vector<SectionValues>{} : it->second;
  }
  std::vector<std::string> text(std::string_view code) override {
    ++reads;
    const auto it = lines.find(code);
    return it == lines.end() ? std::vector<std::string>{} : it->second;
  }
};

struct FieldTableTest : ::testing::Test {
  WorkingSet ws;
  MapSource source;
  PageData data{ws, source};
};

// Field n reads slot n-2, because fields 1 and 2 are the key fields. So field 3 is slot 0, field
// 72 is slot 69, and 2 and 73 throw. The third argument is a 0-based record index: a missing
// record reads 0, and so does an unknown section.
TEST_F(FieldTableTest, SectionFieldNumbersCountTheKeyFieldsAndMissingRecordsReadZero) {
  SectionValues first{}, second{};
  first[0] = 1.00_eur;    // slot 1: field 3
  first[18] = 21.00_eur;  // slot 19: field 21
  first[69] = 72.00_eur;  // slot 70: field 72
  second[0] = 2.00_eur;
  source.numbers["L5"] = {first, second};
  EXPECT_EQ(data.field("L5", 3), 1.00_eur);
  EXPECT_EQ(data.field("L5", 21), 21.00_eur);
  EXPECT_EQ(data.field("L5", 72), 72.00_eur);
  EXPECT_EQ(data.field("L5", 3, 1), 2.00_eur);
  EXPECT_EQ(data.field("L5", 3, 2), 0.00_eur);
  EXPECT_EQ(data.field("A6", 42), 0.00_eur);
  EXPECT_THROW(data.field("L5", 2), PageTableError);
  EXPECT_THROW(data.field("L5", 73), PageTableError);
}

TEST_F(FieldTableTest, SectionsAreReadOnceForTheWholePage) {
  source.numbers["L1"] = {SectionValues{}};
  data.field("L1", 3);
  data.field("L1", 4);
  data.chars("I3", 1, 1);
  data.chars("I3", 2, 5);
  // Four lookups over two codes read the source twice, once per code, so each section is cached
  // after its first read.
  EXPECT_EQ(source.reads, 2);
}

TEST_F(FieldTableTest, TextCharactersAreOneBasedAndMissingLinesReadBlank) {
  source.lines["I3"] = {"3+-" + std::string(12, ' ') + "25.5  ", "second"};
  // from and to are 1-based and inclusive, so 16 to 21 gives six characters. Positions past a
  // line's end, or lines past the last record, read as blanks. 0 and 79 throw, so positions run
  // from 1 to at most 78.
  EXPECT_EQ(data.chars("I3", 1, 1), "3");
  EXPECT_EQ(data.chars("I3", 2, 3), "+-");
  EXPECT_EQ(data.chars("I3", 16, 21), "25.5  ");
  EXPECT_EQ(data.chars("I3", 77, 78), "  ");
  EXPECT_EQ(data.chars("I3", 1, 6, 1), "second");
  EXPECT_EQ(data.chars("I3", 1, 3, 2), "   ");
  EXPECT_EQ(data.chars("BA", 36, 37), "  ");
  EXPECT_THROW(data.chars("I3", 0, 2), PageTableError);
  EXPECT_THROW(data.chars("I3", 70, 79), PageTableError);
}

// A computed source: the working set's regime code 3 gives the flag "1", anything else gives "0".
FieldValue flagOfRegime(const PageData& d) {
  return std::string(d.ws().M_REGTRIBU == "3" ? "1" : "0");
}

TEST_F(FieldTableTest, EachKindIsWrittenAtItsPositionFromItsSource) {
  ws.A_ACTI1[0] = 10.00_eur;
  ws.A_ACTI1[1] = -0.25_eur;
  ws.A_RESU1[49] = 1.50_eur;
  ws.M_REGTRIBU = "3";
  SectionValues l5{};
  l5[18] = -1234.50_eur;
  source.numbers["L5"] = {l5};
  source.lines["I3"] = {"  25.5 9876 " + std::string(8, ' ') + "05-03-19"};
  data.company.NIF = " B1234567 ";
  data.company.NOMBRE = "Peña, S.L."_cp;
  data.company.PERINI = Date::fromYmd(2019, 1, 1);

  static constexpr FieldRow rows[] = {
      {1, 2, Kind::Literal, literal("0A")},
      {3, 17, Kind::Amount, workSum(WorkArray::Acti, 1, 2)},
      {20, 17, Kind::Amount, field("L5", 21)},
      {37, 3, Kind::Amount, resu(50)},
      {40, 5, Kind::Number100, chars("I3", 1, 6)},
      {45, 4, Kind::Number, chars("I3", 7, 11)},
      {49, 7, Kind::Number10000, chars("I3", 1, 6)},
      {56, 9, Kind::ZeroPadded, company(&CompanyFields::NIF)},
      {65, 12, Kind::Text, company(&CompanyFields::NOMBRE)},
      {77, 8, Kind::DateYmd, company(&CompanyFields::PERINI)},
      {85, 6, Kind::DateDmy, company(&CompanyFields::PERINI)},
      {91, 8, Kind::DateYmd, chars("I3", 21, 28)},
      {99, 8, Kind::DateYmdOrZeros, company(&CompanyFields::PERFIN)},
      {107, 6, Kind::DateDmy, company(&CompanyFields::PERFIN)},
      {113, 3, Kind::Zeros},
      {116, 2, Kind::Blanks},
      {118, 1, Kind::Literal, computed(flagOfRegime)},
  };
  // contiguous takes the first position and the page length: 118 positions from 1, ending with the
  // one-place flag at 118.
  static_assert(contiguous(rows, 1, 118));
  std::string out = "<>";
  EXPECT_EQ(fillPage({rows, 1, 118}, data, out), std::nullopt);
  // Traced: Acti 1 and 2 sum to 9.75, giving 975 cents over 17 places. -1234.50 gives N and then
  // 16 digits. "  25.5" gives 2550 as Number100 and 255000 as Number10000. The NIF is trimmed and
  // zero-filled on the left. The name is upper-cased in cp850 and blank-filled. "05-03-19" is read
  // as day-month-year. The empty PERFIN gives zeros as DateYmdOrZeros but blanks as DateDmy. The
  // "<>" already in out is kept, so fillPage appends.
  const std::string expected =
      std::string("<>") + "0A" + "00000000000000975" + "N0000000000123450" + "150" + "02550" +
      "9876" + "0255000" + "0B1234567" +
      "PE\xD1"
      "A, S.L.  " +
      "20190101" + "010119" + "20190305" + "00000000" + "      " + "000" + "  " + "1";
  EXPECT_EQ(out, expected);
}

TEST_F(FieldTableTest, AValueTooWideStopsThePageAndSaysWhereAndWhat) {
  // 10^17 cents is 10^15 euros, which needs 18 digits, one more than the 17 places.
  ws.A_ACTI1[2] = Money::fromCents(100'000'000'000'000'000);
  static constexpr FieldRow rows[] = {
      {13, 17, Kind::Amount, acti(1)},
      {30, 17, Kind::Amount, acti(3)},
  };
  std::string out = "head";
  const auto overflow = fillPage({rows, 13, 34}, data, out);
  ASSERT_TRUE(overflow.has_value());
  EXPECT_EQ(overflow->position, 30);
  EXPECT_EQ(overflow->width, 17);
  EXPECT_EQ(overflow->value, "1000000000000000.00");
  // The first row fit, yet out is unchanged, so nothing is appended when any row overflows.
  EXPECT_EQ(out, "head");
}

TEST_F(FieldTableTest, ATableOutOfStepIsRefused) {
  static constexpr FieldRow gap[] = {{13, 17, Kind::Zeros}, {31, 17, Kind::Zeros}};
  static constexpr FieldRow overlap[] = {{13, 17, Kind::Zeros}, {29, 17, Kind::Zeros}};
  static constexpr FieldRow fits[] = {{13, 17, Kind::Zeros}, {30, 17, Kind::Zeros}};
  static constexpr FieldRow longLiteral[] = {{13, 2, Kind::Literal, literal("0A0")}};
  // Rows at 13 and 30 of width 17 cover 13 to 46, which is 34 positions. A start at 31 leaves a
  // gap, a start at 29 overlaps, and 35 misses the length. A literal longer than its width is
  // refused too.
  EXPECT_FALSE(contiguous(gap, 13, 35));
  EXPECT_FALSE(contiguous(overlap, 13, 33));
  EXPECT_FALSE(contiguous(fits, 13, 35));
  EXPECT_TRUE(contiguous(fits, 13, 34));
  EXPECT_FALSE(contiguous(longLiteral, 13, 2));

  std::string out;
  EXPECT_THROW(fillPage({gap, 13, 35}, data, out), PageTableError);
  EXPECT_THROW(fillPage({overlap, 13, 33}, data, out), PageTableError);
  EXPECT_THROW(fillPage({fits, 13, 35}, data, out), PageTableError);
  EXPECT_THROW(fillPage({longLiteral, 13, 2}, data, out), PageTableError);
}

TEST_F(FieldTableTest, ASourceThatCannotGiveItsKindIsAFaultOfTheTable) {
  // Each row names a source its kind cannot use, or an index past the activity array. fillPage
  // throws instead of writing.
  static constexpr FieldRow textFromAmount[] = {{1, 5, Kind::Text, acti(1)}};
  static constexpr FieldRow dateFromAmount[] = {{1, 8, Kind::DateYmd, acti(1)}};
  static constexpr FieldRow beyondArray[] = {{1, 17, Kind::Amount, acti(22)}};
  std::string out;
  EXPECT_THROW(fillPage({textFromAmount, 1, 5}, data, out), PageTableError);
  EXPECT_THROW(fillPage({dateFromAmount, 1, 8}, data, out), PageTableError);
  EXPECT_THROW(fillPage({beyondArray, 1, 17}, data, out), PageTableError);
}

}  // namespace
