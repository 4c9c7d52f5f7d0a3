// Exact decimal numbers for percentages, rates and every number a field holds: a whole
// mantissa and a count of decimals, with the one rounding of the program (half away from
// zero) and 128-bit intermediates, so that no binary floating point touches a figure.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mx::platform {

__extension__ typedef __int128 Wide;

// A result beyond what 64 bits hold: a sum or product of figures no field can store.
class NumberOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// 10 to the power n, n from 0 to 18.
std::int64_t pow10(int n);

// The one rounding: num / den to the nearest whole number, halves away from zero.
// NumberOverflow when the result does not fit 64 bits; std::domain_error when den is 0.
std::int64_t roundedQuotient(Wide num, Wide den);

class Decimal {
 public:
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  // Whole numbers read as themselves ("rate == 20").
  template <std::integral T>
  requires(!std::same_as<T, bool>) constexpr Decimal(T whole)
      : mantissa_(static_cast<std::int64_t>(whole)) {}

  // mantissa / 10^scale; scale from 0 to kMaxScale (std::out_of_range otherwise).
  static constexpr Decimal fromParts(std::int64_t mantissa, int scale) {
    if (scale < 0 || scale > kMaxScale) throw std::out_of_range("decimal scale");
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = scale;
    return d;
  }
  // A whole text: blanks, an optional sign, digits with at most one point, blanks. Nothing
  // when the text is anything else or has more than 18 digits.
  static std::optional<Decimal> parse(std::string_view text);
  // The number at the start of a text: leading blanks, an optional sign, digits and one
  // point; reading stops at the first other character; no digits reads as 0.
  static Decimal leading(std::string_view text);

  constexpr std::int64_t mantissa() const { return mantissa_; }
  constexpr int scale() const { return scale_; }
  constexpr bool isZero() const { return mantissa_ == 0; }
  constexpr bool negative() const { return mantissa_ < 0; }

  // To `decimals` places, halves away from zero; more places than it has only rescale it.
  Decimal rounded(int decimals) const;
  // The nearest whole number, halves away from zero.
  std::int64_t toInteger() const { return rounded(0).mantissa(); }
  // The same value without trailing zeros in its decimals.
  Decimal normalized() const;
  // "-12.50": the sign, the whole part (at least "0"), the point and every decimal it has.
  std::string toString() const;

  // Exact sums and products; NumberOverflow beyond 64 bits (a product with more than 18
  // decimals is first rounded to 18).
  friend Decimal operator+(Decimal a, Decimal b);
  friend Decimal operator-(Decimal a, Decimal b);
  friend Decimal operator*(Decimal a, Decimal b);
  Decimal operator-() const;
  Decimal& operator+=(Decimal b) { return *this = *this + b; }
  Decimal& operator-=(Decimal b) { return *this = *this - b; }
  // a / b rounded once to `decimals` places; std::domain_error when b is 0.
  friend Decimal divide(Decimal a, Decimal b, int decimals);

  // Values compare whatever their scales: 1.50 equals 1.5.
  friend bool operator==(Decimal a, Decimal b) { return (a <=> b) == 0; }
  friend std::strong_ordering operator<=>(Decimal a, Decimal b);

 private:
  std::int64_t mantissa_ = 0;
  int scale_ = 0;
};

// a / b rounded once to `decimals` places (declared here too, for whole-number arguments).
Decimal divide(Decimal a, Decimal b, int decimals);

std::ostream& operator<<(std::ostream& out, Decimal value);

namespace detail {
// The exact value of a numeric literal's digits ("12.50"); anything else fails to compile.
consteval Decimal literalDecimal(const char* text) {
  std::int64_t mantissa = 0;
  int scale = -1;
  for (const char* p = text; *p; ++p) {
    if (*p == '\'') continue;
    if (*p == '.' && scale < 0) {
      scale = 0;
      continue;
    }
    if (*p < '0' || *p > '9') throw "not a plain decimal literal";
    if (mantissa > (INT64_MAX - 9) / 10) throw "too many digits";
    mantissa = mantissa * 10 + (*p - '0');
    if (scale >= 0) ++scale;
  }
  return Decimal::fromParts(mantissa, scale < 0 ? 0 : scale);
}
}  // namespace detail

namespace literals {
// 12.5_dec: the exact decimal written, never a double.
consteval Decimal operator""_dec(const char* text) {
  return detail::literalDecimal(text);
}
}  // namespace literals

}  // namespace mx::platform
