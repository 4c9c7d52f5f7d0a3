// The arithmetic of the calculator and the euro converter on amounts: each step is worked out
// exactly and rounded once to the cent, half away from zero.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/money.h"

namespace mx::shell {

// a op b for op "+", "-", "*", "/"; with `percent` the result is also divided by 100.
// Nothing when the result is beyond any amount (the calculator shows its error mark); a
// division by zero gives 0 (the calculator refuses it before combining).
std::optional<platform::Money> combine(platform::Money a, platform::Money b, char op,
                                       bool percent = false);
// Whole pesetas to euros at 166.386 pesetas the euro.
platform::Money pesetasToEuros(std::int64_t pesetas);
// The calculator's range: 99,999,999.99 at most, -9,999,999.99 at least.
bool inCalculatorRange(platform::Money amount);

}  // namespace mx::shell
