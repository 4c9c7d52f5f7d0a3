// Amounts in whole cents: rounding once, half away from zero, on both signs; the field
// limits; overflow caught; products with rates and percentages; reading and writing text.
#include "platform/money.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace mx::platform;
using namespace mx::platform::literals;

namespace {

TEST(Money, OfRoundsOnceToTheCentHalfAwayFromZero) {
  struct Case {
    Decimal in;
    Money out;
  } cases[] = {
      {0.005_dec, 0.01_eur},
      {-0.005_dec, -0.01_eur},
      {0.0049_dec, 0.00_eur},
      {-0.0049_dec, 0.00_eur},
      {1.005_dec, 1.01_eur},
      {-1.005_dec, -1.01_eur},
      {2.675_dec, 2.68_eur},
      {-2.675_dec, -2.68_eur},
      {999999999.99_dec, 999999999.99_eur},
      {-999999999.99_dec, -999999999.99_eur},
      {999999999.994_dec, 999999999.99_eur},
      {999999999.995_dec, 1000000000.00_eur},
  };
  for (const auto& c : cases) EXPECT_EQ(Money::of(c.in), c.out) << c.in;
}

// The field range is ±999999999.99 inclusive, and its top equals kFieldMaxCents in cents.
TEST(Money, FieldLimitsAreExact) {
  EXPECT_TRUE((999999999.99_eur).fitsField());
  EXPECT_TRUE((-999999999.99_eur).fitsField());
  EXPECT_FALSE((1000000000.00_eur).fitsField());
  EXPECT_FALSE((-1000000000.00_eur).fitsField());
  EXPECT_EQ((999999999.99_eur).cents(), Money::kFieldMaxCents);
  EXPECT_EQ((999999999.99_eur).toString(), "999999999.99");
  EXPECT_EQ((999999999.98_eur + 0.01_eur), 999999999.99_eur);
}

TEST(Money, OverflowIsCaughtNotWrapped) {
  // top and bottom are the int64 extremes in cents. -bottom overflows because the int64 minimum
  // has no positive counterpart.
  const Money top = Money::fromCents(std::numeric_limits<std::int64_t>::max());
  const Money bottom = Money::fromCents(std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(top + 0.01_eur, NumberOverflow);
  EXPECT_THROW(bottom - 0.01_eur, NumberOverflow);
  EXPECT_THROW(-bottom, NumberOverflow);
  // 99999999999 cents times 1e11 is about 1e22 cents, far outside int64.
  EXPECT_THROW((999999999.99_eur).mulRate(100000000000_dec), NumberOverflow);
  EXPECT_THROW(top.mulRate(2), NumberOverflow);
  EXPECT_THROW(top.percent(101), NumberOverflow);
  // Assignment after a failed sum must not happen, so total keeps its old cents.
  Money total = top;
  EXPECT_THROW(total += 0.01_eur, NumberOverflow);
  EXPECT_EQ(total, top) << "a failed sum leaves the total as it was";
}

TEST(Money, ProductsAndRatiosRoundOnceFromTheExactValue) {
  struct Case {
    Money got, want;
    const char* what;
  } cases[] = {
      {(100.00_eur).percent(25), 25.00_eur, "25 % of 100"},
      {(0.10_eur).percent(5), 0.01_eur, "0.005 rounds up"},
      {(-0.10_eur).percent(5), -0.01_eur, "-0.005 rounds away from zero"},
      {(33.33_eur).percent(0.5_dec), 0.17_eur, "0.16665"},
      {(1000.00_eur).mulRate(0.25_dec), 250.00_eur, "a rate"},
      {(0.01_eur).mulRate(0.5_dec), 0.01_eur, "half a cent"},
      {(-0.01_eur).mulRate(0.5_dec), -0.01_eur, "minus half a cent"},
      {(999999999.99_eur).mulRate(0.3_dec), 300000000.00_eur, "299,999,999.997"},
      {(999999999.99_eur).mulRate(0.123456789012345678_dec), Money::fromCents(12345678901),
       "a product beyond 64 bits before the division"},
      {(1000.00_eur).mulRatio(100, 365), 273.97_eur, "100 days of a year"},
      {(-1000.00_eur).mulRatio(100, 365), -273.97_eur, "and negative"},
      {(10.00_eur).divideBy(3), 3.33_eur, "a third"},
      {(6.00_eur).divideBy(166.386_dec), 0.04_eur, "pesetas rate"},
      {(1234.49_eur).rounded(0), 1234.00_eur, "whole euros down"},
      {(1234.50_eur).rounded(0), 1235.00_eur, "whole euros up"},
      {(-1234.50_eur).rounded(0), -1235.00_eur, "whole euros away from zero"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // A zero divisor or zero ratio denominator is a domain_error.
  EXPECT_THROW((1.00_eur).divideBy(0), std::domain_error);
  EXPECT_THROW((1.00_eur).mulRatio(1, 0), std::domain_error);
}

TEST(Money, TextBothWays) {
  struct Case {
    const char* text;
    std::optional<Money> value;
  } cases[] = {
      {"1234.56", 1234.56_eur}, {" -0.5 ", -0.50_eur},    {"7", 7.00_eur},
      {"0.125", 0.13_eur},      {"-0.125", -0.13_eur},    {"", std::nullopt},
      {"1,5", std::nullopt},    {"12.3.4", std::nullopt},
  };
  // Parse rounds to cents, so "0.125" gives 0.13 and "-0.125" gives -0.13. A comma, blank text or
  // a second point give nullopt. toString always writes two decimals and the sign.
  for (const auto& c : cases) EXPECT_EQ(Money::parse(c.text), c.value) << c.text;
  EXPECT_EQ((-1234.5_eur).toString(), "-1234.50");
  EXPECT_EQ((0.07_eur).toString(), "0.07");
  EXPECT_EQ((-0.07_eur).toString(), "-0.07");
}

TEST(Money, SumsOfCentsDoNotDrift) {
  // Ten thousand lines of 0.10 and one of 0.20 and 0.30: binary floating point drifts here.
  std::vector<Money> lines(10000, 0.10_eur);
  lines.push_back(0.20_eur);
  lines.push_back(-0.30_eur);
  // 10000 × 0.10 + 0.20 - 0.30 must be exactly 999.90.
  EXPECT_EQ(sumOf(lines), 999.90_eur);
  EXPECT_EQ(0.10_eur + 0.20_eur, 0.30_eur);
}

}  // namespace
