#include "platform/decimal.h"

#include <gtest/gtest.h>

using namespace mx::platform;

TEST(Decimal, RoundsHalvesAwayFromZeroOnTheTypedFigure) {
  struct Case {
    double in;
    int decimals;
    double out;
  } cases[] = {{1.005, 2, 1.01},          {-1.005, 2, -1.01},
               {2.675, 2, 2.68},          {30.5, 0, 31},
               {0.12345, 4, 0.1235},      {999999999.995, 2, 1000000000.0},
               {1000 / 166.386, 2, 6.01}, {-0.004, 2, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundTo(c.in, c.decimals), c.out) << c.in;
}

TEST(Decimal, LeadingNumberReadsUpToTheFirstOtherCharacter) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"   30.5000 R", 30.5}, {"-12.5x", -12.5}, {"", 0},     {"abc", 0},
               {"1.2.3", 1.2},         {"  +7", 7},       {"  - 3", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}
