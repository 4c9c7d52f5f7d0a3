// F_RENTA: the company chooser. The user types a company number, "+" for a new company, "."
// for a name search or "-" to leave; a chosen company is reserved ("R " in CARACTER, taken
// while its record is locked) and its declaration loaded into the working set.
#pragma once

#include <string>

namespace mx::reg {

// Runs the chooser with MMENSAJE as the suffix of its prompt. Returns "-" when the user
// leaves (MNUMERO 0), "+" for a new company (MNUMERO 999), or the caller's MOPCION once a
// company is chosen, reserved and loaded (MNUMERO, MREGISLIS, MNOMBRE, MPERINI, MPERFIN set,
// its company record still locked, the reservation held for the declaration menu). On any
// other way out, an exception while the declaration loads included, no reservation is left.
std::string F_RENTA();

}  // namespace mx::reg
