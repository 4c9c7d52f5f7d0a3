/*
 * Checks the shell's picture rules: formatNumber against a picture of 9s, commas and a point,
 * parseDate and formatDate on typed dd-mm-yy text, and acceptText on one typed byte for one
 * picture position. Each test walks a table of cases, and each failure message names its case.
 */
#include "shell/picture.h"

#include <gtest/gtest.h>

#include "platform/cp850.h"

namespace mx::shell {
namespace {
using namespace platform::literals;

// The cases fix these rules. A comma prints only when a digit stands to its left. Halves round
// away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13. A value that rounds to zero loses
// its sign, so -0.004 gives " 0.00". The minus takes a digit place, so -12345678 overflows a
// picture that 99999999.99 fills. An overflow fills the whole picture width with asterisks. An
// empty picture gives 13 places with two decimals.
TEST(Picture, NumbersShowSeparatorsOnlyWithDigitsToTheirLeft) {
  struct Case {
    platform::Decimal value;
    std::string picture, shown;
  } cases[] = {
      {0, "99,999,999.99", "         0.00"},
      {1234567.5_dec, "99,999,999.99", " 1,234,567.50"},
      {99999999.99_dec, "99,999,999.99", "99,999,999.99"},
      {123.456_dec, "99,999,999.99", "       123.46"},
      {-0.005_dec, "99,999,999.99", "        -0.01"},
      {-1234.5_dec, "99,999,999.99", "    -1,234.50"},
      {-123.45_dec, "99,999,999.99", "      -123.45"},
      {-9999999.99_dec, "99,999,999.99", "-9,999,999.99"},
      {-12345678, "99,999,999.99", "*************"},
      {123456789, "99,999,999.99", "*************"},
      {123456789.01_dec, "999,999,999.99", "123,456,789.01"},
      {1000, "999,999,999,999", "          1,000"},
      {7, "999", "  7"},
      {12.5_dec, "99.9", "12.5"},
      {3.25_dec, "999.9999", "  3.2500"},
      {0.285_dec, "99.99", " 0.29"},
      {42, "", "        42.00"},
      {-999999999.99_dec, "999,999,999.99", "**************"},
      {999999999.995_dec, "999,999,999.99", "**************"},
      {0.125_dec, "99.99", " 0.13"},
      {-0.125_dec, "99.99", "-0.13"},
      {-0.004_dec, "99.99", " 0.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatNumber(c.value, c.picture), c.shown) << c.value << " " << c.picture;
}

// A two-digit year below 30 lands in the 2000s and 30 or above in the 1900s: "01-01-29" is 2029
// and "31-12-30" is 1930. No date is returned for 29 February in a year that is not a leap year,
// 31 February, day zero, month 13, or a blank inside a digit field.
TEST(Picture, TypedDatesUseTheCenturyWindowFrom1930) {
  struct Case {
    std::string typed;
    bool ok;
    int year, month, day;
  } cases[] = {
      {"01-01-29", true, 2029, 1, 1},  {"31-12-30", true, 1930, 12, 31},
      {"15-06-19", true, 2019, 6, 15}, {"29-02-20", true, 2020, 2, 29},
      {"29-02-19", false, 0, 0, 0},    {"31-02-19", false, 0, 0, 0},
      {"00-01-19", false, 0, 0, 0},    {"12-13-19", false, 0, 0, 0},
      {"1 -01-19", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto date = parseDate(c.typed);
    // ASSERT ends the test on a mismatch, so *date below is never read from an empty optional.
    ASSERT_EQ(date.has_value(), c.ok) << c.typed;
    if (!c.ok) continue;
    EXPECT_EQ(*date, platform::Date::fromYmd(c.year, c.month, c.day)) << c.typed;
    // Formatting the parsed date gives back exactly the typed text, so parsing and formatting
    // round-trip.
    EXPECT_EQ(formatDate(*date), c.typed);
  }
  // The all-blank mask parses to an empty date rather than to a failure, and an empty Date formats
  // back to the same mask.
  EXPECT_TRUE(parseDate("  -  -  ")->empty());
  EXPECT_EQ(formatDate(platform::Date()), "  -  -  ");
}

// '9' takes digits only. '#' also takes '+', '-' and a blank, but not '.'. '!' upper-cases,
// including the code page 850 accented letters. 'X' stores the byte as typed. nullopt means the
// key is refused.
TEST(Picture, TextPositionsAcceptTheirCharacters) {
  struct Case {
    char position;
    unsigned char typed;
    std::optional<char> stored;
  } cases[] = {
      {'9', '5', '5'},
      {'9', 'a', std::nullopt},
      {'9', ' ', std::nullopt},
      {'#', '+', '+'},
      {'#', '-', '-'},
      {'#', ' ', ' '},
      {'#', '.', std::nullopt},
      {'!', 'a', 'A'},
      {'X', 'a', 'a'},
      {'!', static_cast<unsigned char>("ñ"_cp[0]), "Ñ"_cp[0]},
      {'!', static_cast<unsigned char>("é"_cp[0]), "É"_cp[0]},
      {'!', static_cast<unsigned char>("ü"_cp[0]), "Ü"_cp[0]},
  };
  for (const auto& c : cases)
    EXPECT_EQ(acceptText(c.position, c.typed), c.stored) << c.position << " " << int(c.typed);
}

}  // namespace
}  // namespace mx::shell
