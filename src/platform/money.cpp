/*
 * Money arithmetic on one signed 64-bit count of cents. Sums, differences, negation and rounding
 * check overflow with compiler builtins and throw NumberOverflow. Products and quotients multiply
 * into Wide and divide once through roundedQuotient by a power of ten taken from the other
 * operand's scale.
 */
#include "platform/money.h"

#include <ostream>

namespace mx::platform {

namespace {
void check(bool overflow) {
  if (overflow) throw NumberOverflow("amount beyond 64 bits of cents");
}
}  // namespace

Money Money::of(Decimal value) {
  // At scale 2 the mantissa is the count of cents: 12.30 gives 1230.
  return fromCents(value.rounded(2).mantissa());
}

std::optional<Money> Money::parse(std::string_view text) {
  const auto d = Decimal::parse(text);
  if (!d) return std::nullopt;
  return of(*d);
}

Money Money::operator-() const {
  std::int64_t out = 0;
  // Negating the smallest int64 is the one case that overflows.
  check(__builtin_sub_overflow(std::int64_t{0}, cents_, &out));
  return fromCents(out);
}

Money operator+(Money a, Money b) {
  std::int64_t out = 0;
  check(__builtin_add_overflow(a.cents_, b.cents_, &out));
  return Money::fromCents(out);
}

Money operator-(Money a, Money b) {
  std::int64_t out = 0;
  check(__builtin_sub_overflow(a.cents_, b.cents_, &out));
  return Money::fromCents(out);
}

Money Money::mulRate(Decimal rate) const {
  // 1000 cents times 0.25 (mantissa 25, scale 2): 25000 / 100 = 250 cents.
  return fromCents(roundedQuotient(Wide(cents_) * rate.mantissa(), pow10(rate.scale())));
}

Money Money::percent(Decimal percentage) const {
  // 1000 cents at 25 % (mantissa 25, scale 0): 25000 / 100 = 250 cents.
  return fromCents(
      roundedQuotient(Wide(cents_) * percentage.mantissa(), Wide(pow10(percentage.scale())) * 100));
}

Money Money::mulRatio(std::int64_t num, std::int64_t den) const {
  return fromCents(roundedQuotient(Wide(cents_) * num, den));
}

Money Money::divideBy(Decimal divisor) const {
  if (divisor.isZero()) throw std::domain_error("division by zero");
  // 1000 cents divided by 2.5 (mantissa 25, scale 1): 1000 × 10 / 25 = 400 cents.
  return fromCents(roundedQuotient(Wide(cents_) * pow10(divisor.scale()), divisor.mantissa()));
}

Money Money::rounded(int decimals) const {
  if (decimals >= 2) return *this;
  // Negative decimals count as 0; at 0 the unit is 100 cents, so 1260 cents gives 13 units, or
  // 1300 cents.
  const std::int64_t unit = pow10(2 - (decimals < 0 ? 0 : decimals));
  std::int64_t out = 0;
  const std::int64_t units = roundedQuotient(cents_, unit);
  check(__builtin_mul_overflow(units, unit, &out));
  return fromCents(out);
}

std::ostream& operator<<(std::ostream& out, Money value) {
  return out << value.toString();
}

}  // namespace mx::platform
