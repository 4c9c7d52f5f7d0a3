// Reading the stored text of numeric fields: the value written, exactly as a decimal reading
// of the text gives it, and zero for text that is not a number.
#include "platform/dbf_field.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace mx::platform {
namespace {

TEST(DbfNumber, StoredTextReadsAsItsValueOrZero) {
  const std::pair<const char*, double> cases[] = {
      {"   12.50", 12.5},
      {"-9999.99", -9999.99},
      {"  .5", 0.5},
      {"5.  ", 5},
      {"  +7  ", 7},
      {"0000012.345", 12.345},
      {"1234567890123.45", 1234567890123.45},
      {"12345678901234567", 12345678901234567.0},
      {"0.1234567890123456789", 0.1234567890123456789},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {"1.2.3", 0},
      {"1e5", 0},
      {"12 34", 0},
      {"abc", 0},
  };
  for (auto [stored, value] : cases) EXPECT_EQ(decodeNumber(stored), value) << stored;
  EXPECT_TRUE(std::signbit(decodeNumber("-0.00")));
}

// An amount read from a stored number is the exact reading rounded to cents, half away from
// zero, whichever way the text is written.
TEST(DbfNumber, AmountsReadAsTheExactValueRoundedToCents) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"      12.50", 1250},
      {"  -9999.99", -999999},
      {"  .5", 50},
      {"5.", 500},
      {"  7", 700},
      {"  +7  ", 700},
      {"12.345", 1235},
      {"-12.345", -1235},
      {"12.3449", 1234},
      {"-0.005", -1},
      {"-0.00", 0},
      {"999999999999999", 99999999999999900},
      {"9999999999999.99", 999999999999999},
      {"1234567890123456", 123456789012345600},
      {"0000012.3", 1230},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {"1.2.3", 0},
      {"1e5", 0},
      {"12 34", 0},
  };
  for (auto [stored, cents] : cases) {
    EXPECT_EQ(decodeMoney(stored).cents(), cents) << stored;
    EXPECT_EQ(decodeMoney(stored), Money::of(decodeDecimal(stored))) << stored;
  }
}

// Every stored form of up to fifteen digits reads as the nearest double to its decimal value,
// the same as the C library's reading.
TEST(DbfNumber, ShortNumbersReadExactlyAsTheLibraryReadsThem) {
  std::mt19937_64 rng(850);
  for (int i = 0; i < 100000; ++i) {
    const int decimals = static_cast<int>(rng() % 7);
    const auto digits = static_cast<int>(rng() % 15) + 1;
    std::int64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    const auto whole = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit));
    char text[40];
    std::snprintf(text, sizeof text, "%s%" PRId64, rng() % 2 ? "-" : "", whole);
    std::string stored = text;
    if (decimals > 0) {
      const std::size_t sign = stored[0] == '-' ? 1 : 0;
      while (stored.size() - sign <= static_cast<std::size_t>(decimals)) stored.insert(sign, "0");
      stored.insert(stored.size() - static_cast<std::size_t>(decimals), ".");
    }
    ASSERT_EQ(decodeNumber(stored), std::strtod(stored.c_str(), nullptr)) << stored;
  }
}

}  // namespace
}  // namespace mx::platform
