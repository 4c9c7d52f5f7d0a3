/*
 * Checks the eight-digit year-month-day table form of dates, its all-blank empty form, and day
 * differences.
 */
#include "platform/date.h"

#include <gtest/gtest.h>

using mx::platform::Date;

TEST(Date, TableFormRoundTripsAndRejectsRubbish) {
  struct Case {
    const char* text;
    bool ok;
    int y, m, d;
  } cases[] = {{"20190101", true, 2019, 1, 1},
               {"20200229", true, 2020, 2, 29},
               {"20190229", false, 0, 0, 0},
               {"2019x101", false, 0, 0, 0},
               {"201901", false, 0, 0, 0}};
  // Rejected are a 29 February in a non-leap year, a non-digit and a six-character text; every
  // accepted text must print back identically.
  for (const auto& c : cases) {
    auto date = Date::fromDbf(c.text);
    ASSERT_EQ(date.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(date->year(), c.y);
    EXPECT_EQ(date->month(), c.m);
    EXPECT_EQ(date->day(), c.d);
    EXPECT_EQ(date->toDbf(), c.text);
  }
}

TEST(Date, BlankIsTheEmptyDate) {
  auto date = Date::fromDbf("        ");
  ASSERT_TRUE(date.has_value());
  EXPECT_TRUE(date->empty());
  EXPECT_EQ(date->toDbf(), "        ");
}

TEST(Date, DifferenceCountsDays) {
  EXPECT_EQ(Date::fromYmd(2020, 1, 1) - Date::fromYmd(2019, 1, 1), 365);
  // The year from July 2019 takes in 29 February 2020, so it counts one day more.
  EXPECT_EQ(Date::fromYmd(2020, 7, 1) - Date::fromYmd(2019, 7, 1), 366);
}
