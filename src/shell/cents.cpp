/*
 * Amount arithmetic for the calculator and the converter. Each operation goes through Money's own
 * operations, and a NumberOverflow thrown by any of them turns into an empty result.
 */
#include "shell/cents.h"

namespace mx::shell {
using platform::Decimal;
using platform::Money;

namespace {
constexpr Decimal kPesetasPerEuro = Decimal::fromParts(166386, 3);
}

std::optional<Money> combine(Money a, Money b, char op, bool percent) {
  // With `percent` the step divides by 100 too, still rounding only once.
  const Decimal hundred = percent ? 100 : 1;
  try {
    switch (op) {
      case '-':
        return (a - b).divideBy(hundred);
      case '*':
        return percent ? a.percent(b.decimal()) : a.mulRate(b.decimal());
      case '/':
        if (b.isZero()) return Money();
        // The percent divisor joins the divisor, so the quotient is rounded only once; for
        // example, 50 / 4 with percent divides by 400 and gives 0.125, which rounds to 0.13.
        return a.divideBy(b.decimal() * hundred);
      default:
        return (a + b).divideBy(hundred);
    }
  } catch (const platform::NumberOverflow&) {
    return std::nullopt;
  }
}

Money pesetasToEuros(std::int64_t pesetas) {
  // The whole pesetas become a Money of that many units before the division; for example, 166,386
  // pesetas give exactly 1,000.00 euros.
  return Money::fromCents(pesetas * 100).divideBy(kPesetasPerEuro);
}

bool inCalculatorRange(Money amount) {
  return amount.cents() <= 9'999'999'999 && amount.cents() >= -999'999'999;
}

}  // namespace mx::shell
