/*
 * Keeps a date as a Julian day number, with 0 as the empty date, and converts with the Fliegel and
 * Van Flandern integer formulas in both directions. year(), month() and day() each recompute all
 * three parts from the stored number. Table text "YYYYMMDD" is read digit by digit and passed
 * through valid() before it becomes a date.
 */
#include "platform/date.h"

#include <chrono>
#include <cstdio>

namespace mx::platform {
namespace {
// Gregorian calendar to Julian day number and back (Fliegel and Van Flandern).
long toJulian(int y, int m, int d) {
  // Counts the year from March so the leap day falls last. Month 1 gives a = 1 and mm = 10, month
  // 2 gives mm = 11 (both with yy one lower), and month 3 gives a = 0 and mm = 0.
  long a = (14 - m) / 12;
  long yy = y + 4800 - a;
  long mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// This is the inverse of toJulian. mm / 10 is 1 only for mm 10 and 11, and that turns them back
// into January and February of the next year.
void fromJulian(long j, int& y, int& m, int& d) {
  long a = j + 32044;
  long b = (4 * a + 3) / 146097;
  long c = a - 146097 * b / 4;
  long dd = (4 * c + 3) / 1461;
  long e = c - 1461 * dd / 4;
  long mm = (5 * e + 2) / 153;
  d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
  m = static_cast<int>(mm + 3 - 12 * (mm / 10));
  y = static_cast<int>(100 * b + dd - 4800 + mm / 10);
}
}  // namespace

Date Date::fromYmd(int year, int month, int day) {
  return Date(toJulian(year, month, day));
}

bool Date::valid(int year, int month, int day) {
  // The range checks come first so month - 1 indexes kDays within 0..11. 1900 is not a leap year
  // and 2000 is.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

Date Date::today() {
  const auto now = std::chrono::system_clock::now();
  // Flooring system_clock to whole days gives the UTC calendar day.
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
  return fromYmd(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

int Date::year() const {
  int y, m, d;
  platform::fromJulian(julian_, y, m, d);
  return y;
}
int Date::month() const {
  int y, m, d;
  platform::fromJulian(julian_, y, m, d);
  return m;
}
int Date::day() const {
  int y, m, d;
  platform::fromJulian(julian_, y, m, d);
  return d;
}

std::string Date::toDbf() const {
  // The empty date is written as eight blanks, which fromDbf reads back as the empty date.
  if (empty()) return std::string(8, ' ');
  int y, m, d;
  platform::fromJulian(julian_, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

std::optional<Date> Date::fromDbf(std::string_view text) {
  // Any all-blank text, including the empty one, gives the empty date before the width check.
  if (text.find_first_not_of(' ') == std::string_view::npos) return Date();
  if (text.size() != 8) return std::nullopt;
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < widths[i]; ++k, ++pos) {
      char c = text[pos];
      if (c < '0' || c > '9') return std::nullopt;
      v[i] = v[i] * 10 + (c - '0');
    }
  // Text made only of digits can still fail here: a month of 13, or a day 31 in a 30-day month,
  // gives nothing.
  if (!valid(v[0], v[1], v[2])) return std::nullopt;
  return fromYmd(v[0], v[1], v[2]);
}

}  // namespace mx::platform
