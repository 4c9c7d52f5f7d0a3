// Decimal helpers shared by every computation: rounding to n decimals half away from zero,
// and reading the number at the start of a text the way stored text fields are read back.
#pragma once

#include <string_view>

namespace mx::platform {

// Rounds to `decimals` places, halves away from zero, as a person rounding the printed
// figure would (1.005 gives 1.01 although the double is slightly below 1.005).
double roundTo(double value, int decimals);
inline double round2(double value) {
  return roundTo(value, 2);
}

// The number at the start of a text: leading blanks, an optional sign, digits and one
// decimal point; reading stops at the first other character; no digits gives 0.
double leadingNumber(std::string_view text);

}  // namespace mx::platform
