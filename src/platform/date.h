// Calendar dates as Julian day numbers: the one date type of tables, settings and forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mx::platform {

class Date {
 public:
  Date() = default;  // the empty date (blank in tables, "  -  -  " on screen)
  static Date fromYmd(int year, int month, int day);  // no check: use valid() for typed input
  static Date fromJulian(long julianDay) { return Date(julianDay); }
  static bool valid(int year, int month, int day);
  static Date today();

  bool empty() const { return julian_ == 0; }
  long julian() const { return julian_; }
  int year() const;
  int month() const;
  int day() const;

  // Table form "YYYYMMDD", eight blanks when empty.
  std::string toDbf() const;
  // Reads the table form; eight blanks (or an empty text) give the empty date, nothing on rubbish.
  static std::optional<Date> fromDbf(std::string_view text);

  friend bool operator==(Date a, Date b) { return a.julian_ == b.julian_; }
  friend auto operator<=>(Date a, Date b) { return a.julian_ <=> b.julian_; }
  friend long operator-(Date a, Date b) { return a.julian_ - b.julian_; }

 private:
  explicit Date(long julian) : julian_(julian) {}
  long julian_ = 0;
};

}  // namespace mx::platform
