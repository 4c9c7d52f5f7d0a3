// Amounts of money: whole cents in 64 bits, from the keyboard to the file. Sums and
// differences are exact and checked; products with rates and percentages and ratios are
// worked out in 128 bits and rounded once to the cent, halves away from zero.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/decimal.h"

namespace mx::platform {

class Money {
 public:
  // The range a numeric field of 13 positions with 2 decimals holds for both signs:
  // ±999,999,999.99.
  static constexpr std::int64_t kFieldMaxCents = 99'999'999'999;

  constexpr Money() = default;
  static constexpr Money fromCents(std::int64_t cents) {
    Money m;
    m.cents_ = cents;
    return m;
  }
  // A decimal rounded once to the cent.
  static Money of(Decimal value);
  // The text of an amount ("-1234.5", " 12.345 "): Decimal::parse, then rounded to the cent.
  static std::optional<Money> parse(std::string_view text);

  constexpr std::int64_t cents() const { return cents_; }
  Decimal decimal() const { return Decimal::fromParts(cents_, 2); }
  constexpr bool isZero() const { return cents_ == 0; }
  constexpr bool negative() const { return cents_ < 0; }
  // "-1234.50".
  std::string toString() const { return decimal().toString(); }
  // Whether it fits a numeric field of 13 positions with 2 decimals.
  constexpr bool fitsField() const { return cents_ >= -kFieldMaxCents && cents_ <= kFieldMaxCents; }

  // Checked: NumberOverflow beyond 64 bits of cents.
  Money operator-() const;
  friend Money operator+(Money a, Money b);
  friend Money operator-(Money a, Money b);
  Money& operator+=(Money b) { return *this = *this + b; }
  Money& operator-=(Money b) { return *this = *this - b; }

  // The amount times a rate (0.25, 1.5...), rounded once to the cent.
  Money mulRate(Decimal rate) const;
  // The amount times a percentage (25 for 25 %), rounded once to the cent.
  Money percent(Decimal percentage) const;
  // The amount times num / den (days over 365, a share of a total), rounded once to the cent;
  // std::domain_error when den is 0.
  Money mulRatio(std::int64_t num, std::int64_t den) const;
  // The amount divided by a number, rounded once to the cent; std::domain_error when it is 0.
  Money divideBy(Decimal divisor) const;
  // To fewer decimals (0: whole euros), halves away from zero.
  Money rounded(int decimals) const;

  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  std::int64_t cents_ = 0;
};

std::ostream& operator<<(std::ostream& out, Money value);

// The sum of the amounts, exact.
template <typename Range>
Money sumOf(const Range& amounts) {
  Money total;
  for (const Money& m : amounts) total += m;
  return total;
}

namespace literals {
// 1234.56_eur: the exact amount written (at most two decimals), never a double.
consteval Money operator""_eur(const char* text) {
  const Decimal d = detail::literalDecimal(text);
  if (d.scale() > 2) throw "an amount has at most two decimals";
  std::int64_t cents = d.mantissa();
  for (int s = d.scale(); s < 2; ++s) cents *= 10;
  return Money::fromCents(cents);
}
}  // namespace literals

}  // namespace mx::platform
