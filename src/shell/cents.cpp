#include "shell/cents.h"

#include <cmath>
#include <limits>

namespace mx::shell {
namespace {
__extension__ typedef __int128 Wide;

Cents roundedQuotient(Wide num, Wide den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const Wide magnitude = num < 0 ? -num : num;
  const Wide q = (2 * magnitude + den) / (2 * den);
  // Far outside any amount: saturate, so that a range check still sees it as too large.
  constexpr Wide kMax = std::numeric_limits<Cents>::max();
  if (q > kMax) return num < 0 ? -std::numeric_limits<Cents>::max() : kMax;
  return static_cast<Cents>(num < 0 ? -q : q);
}
}  // namespace

Cents toCents(double value) {
  return std::llround(value * 100.0);
}
double fromCents(Cents cents) {
  return static_cast<double>(cents) / 100.0;
}

Cents combine(Cents a, Cents b, char op, bool percent) {
  Wide num = 0, den = 1;
  switch (op) {
    case '-':
      num = Wide(a) - b;
      break;
    case '*':
      num = Wide(a) * b;
      den = 100;
      break;
    case '/':
      if (b == 0) return 0;
      num = Wide(a) * 100;
      den = b;
      break;
    default:
      num = Wide(a) + b;
      break;
  }
  if (percent) den *= 100;
  return roundedQuotient(num, den);
}

Cents pesetasToEuroCents(std::int64_t pesetas) {
  return roundedQuotient(Wide(pesetas) * 100 * 1000, 166386);
}

bool inCalculatorRange(Cents cents) {
  return cents <= 9'999'999'999 && cents >= -999'999'999;
}

}  // namespace mx::shell
