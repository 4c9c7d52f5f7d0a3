// Exact arithmetic of the calculator and the euro converter on amounts held as whole cents:
// each result is worked out as an exact fraction and rounded once to the cent, half away from
// zero.
#pragma once

#include <cstdint>

namespace mx::shell {

using Cents = std::int64_t;

// Cents of a number shown with two decimals, and back.
Cents toCents(double value);
double fromCents(Cents cents);
// a op b for op "+", "-", "*", "/"; with `percent` the result is also divided by 100.
// A division by zero gives 0 (the calculator refuses it before combining); a result beyond
// the range of Cents saturates.
Cents combine(Cents a, Cents b, char op, bool percent = false);
// Whole pesetas to euro cents at 166.386 pesetas the euro.
Cents pesetasToEuroCents(std::int64_t pesetas);
// The calculator's range: 99,999,999.99 at most, -9,999,999.99 at least.
bool inCalculatorRange(Cents cents);

}  // namespace mx::shell
