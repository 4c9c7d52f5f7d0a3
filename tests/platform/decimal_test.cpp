// Exact decimals: the one rounding (half away from zero, on the written figure), reading
// texts, sums, products and quotients without binary error, and overflow caught.
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mx::platform;
using namespace mx::platform::literals;

namespace {

// Each case rounds `in` to `decimals` places and checks both the value and the new scale. 1.005 to
// two places must give 1.01 because the written digits are rounded, not the nearest binary double,
// which lies just below 1.005. The 12.5 case keeps its value but must come back with scale 4, so
// rounding can widen the scale as well as narrow it.
TEST(Decimal, RoundsHalvesAwayFromZeroOnTheWrittenFigure) {
  struct Case {
    Decimal in;
    int decimals;
    Decimal out;
  } cases[] = {
      {1.005_dec, 2, 1.01_dec},
      {-1.005_dec, 2, -1.01_dec},
      {2.675_dec, 2, 2.68_dec},
      {-2.665_dec, 2, -2.67_dec},
      {30.5_dec, 0, 31},
      {-30.5_dec, 0, -31},
      {0.12345_dec, 4, 0.1235_dec},
      {999999999.995_dec, 2, 1000000000},
      {-0.004_dec, 2, 0},
      {-0.005_dec, 2, -0.01_dec},
      {0.0049999_dec, 2, 0},
      {12.5_dec, 4, 12.5_dec},
  };
  for (const auto& c : cases) {
    const Decimal r = c.in.rounded(c.decimals);
    EXPECT_EQ(r, c.out) << c.in << " to " << c.decimals;
    EXPECT_EQ(r.scale(), c.decimals) << c.in;
  }
  // Rounding -0.004 gives zero, and its text must drop the sign rather than read "-0.00".
  EXPECT_EQ((-0.004_dec).rounded(2).toString(), "0.00") << "no negative zero";
}

// Parse accepts spaces around the number, a sign, a missing integer or fraction part (" .5", "5.
// ") and leading zeros. It refuses blank text, a bare sign or point, a second point, exponents,
// inner spaces and letters. Eighteen digits fit, and a nineteenth, whether before or after the
// point, gives nullopt.
TEST(Decimal, ParseTakesAWholeNumberTextOnly) {
  struct Case {
    const char* text;
    std::optional<Decimal> value;
  } cases[] = {
      {"   12.50", 12.5_dec},
      {"-9999.99", -9999.99_dec},
      {"  .5", 0.5_dec},
      {"5.  ", 5},
      {"  +7  ", 7},
      {"0000012.345", 12.345_dec},
      {"-0.00", 0},
      {"123456789012345678", 123456789012345678},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e5", std::nullopt},
      {"12 34", std::nullopt},
      {"abc", std::nullopt},
      {"1234567890123456789", std::nullopt},    // 19 digits
      {"0.0000000000000000001", std::nullopt},  // 19 decimals
  };
  for (const auto& c : cases) EXPECT_EQ(Decimal::parse(c.text), c.value) << c.text;
  // "12.50" equals 12.5 in the table above yet keeps scale 2, so equality ignores trailing zeros
  // while scale records the decimals as written.
  EXPECT_EQ(Decimal::parse("12.50")->scale(), 2) << "the decimals written are kept";
}

// leading reads the longest number at the start and gives 0 when there is none, never failing.
// "1.2.3" stops at the second point and gives 1.2. "  - 3" gives 0 because a space after the sign
// ends the number.
TEST(Decimal, LeadingReadsUpToTheFirstOtherCharacter) {
  struct Case {
    const char* text;
    Decimal value;
  } cases[] = {{"   30.5000 R", 30.5_dec}, {"-12.5x", -12.5_dec}, {"", 0},      {"abc", 0},
               {"1.2.3", 1.2_dec},         {"  +7", 7},           {"  - 3", 0}, {"20", 20}};
  for (const auto& c : cases) EXPECT_EQ(Decimal::leading(c.text), c.value) << c.text;
}

TEST(Decimal, ArithmeticIsExactAcrossScales) {
  EXPECT_EQ(0.1_dec + 0.2_dec, 0.3_dec);
  EXPECT_EQ(1.5_dec * 1.5_dec, 2.25_dec);
  // Mixes scale 0 and scale 4 operands: 100 - 33.3333 - 33.3333 must be exactly 33.3334.
  EXPECT_EQ(100 - 33.3333_dec - 33.3333_dec, 33.3334_dec);
  EXPECT_EQ(1.50_dec, 1.5_dec);
  EXPECT_LT(-0.01_dec, 0);
  EXPECT_GT(0.0001_dec, 0);
  // divide rounds the exact quotient once to the given places, half away from zero. 7/3 = 2.333…
  // gives 2.33, -2/3 = -0.666… gives -0.67, and 1000/166.386 = 6.0101… gives 6.01.
  EXPECT_EQ(divide(7, 3, 2), 2.33_dec);
  EXPECT_EQ(divide(-2, 3, 2), -0.67_dec);
  EXPECT_EQ(divide(1000, 166.386_dec, 2), 6.01_dec);
  EXPECT_EQ(divide(1, 8, 2), 0.13_dec) << "0.125 rounds up";
  // A zero divisor is a domain_error, kept apart from NumberOverflow.
  EXPECT_THROW(divide(1, 0, 2), std::domain_error);
  EXPECT_EQ((12.340_dec).normalized().toString(), "12.34");
  EXPECT_EQ((-0.05_dec).toString(), "-0.05");
}

TEST(Decimal, OverflowIsCaughtNotWrapped) {
  // big is the largest int64 as a whole number, and -big - 2 falls below the int64 minimum of -big
  // - 1. rounded(2) has to scale the value by 100, so widening the scale is overflow-checked too.
  const Decimal big = std::numeric_limits<std::int64_t>::max();
  EXPECT_THROW(big + 1, NumberOverflow);
  EXPECT_THROW(-big - 2, NumberOverflow);
  EXPECT_THROW(big * 2, NumberOverflow);
  EXPECT_THROW(big.rounded(2), NumberOverflow);
  // top * 10 + 4 over 10 rounds down to exactly the int64 maximum. Adding 5 instead rounds up past
  // it and must throw.
  const Wide top = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(roundedQuotient(top * 10 + 4, 10), std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW(roundedQuotient(top * 10 + 5, 10), NumberOverflow);
}

// The sign of both operands counts: 15/-10 = -1.5 gives -2, and -15/-10 gives 2. Halves go away
// from zero, so 5/10 gives 1 and -5/10 gives -1, while 2/3 gives 1 and 1/3 gives 0.
TEST(Decimal, RoundedQuotientIsTheOneRounding) {
  struct Case {
    Wide num, den;
    std::int64_t out;
  } cases[] = {{5, 10, 1},    {-5, 10, -1}, {4, 10, 0}, {-4, 10, 0}, {15, -10, -2},
               {-15, -10, 2}, {1, 3, 0},    {2, 3, 1},  {-2, 3, -1}, {0, 7, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(roundedQuotient(c.num, c.den), c.out)
        << static_cast<long long>(c.num) << "/" << static_cast<long long>(c.den);
  // A zero denominator throws domain_error rather than dividing.
  EXPECT_THROW(roundedQuotient(1, 0), std::domain_error);
}

}  // namespace
