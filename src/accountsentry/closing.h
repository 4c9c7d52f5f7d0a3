// ACABAR: the closing step of a declaration (entry 7 of the declaration menu). It shows the
// key results of the tax computation and asks to close the return, runs the final data of
// the return, then shows the totals of the accounts and asks to close them, setting the
// company's ESTADO, CUENTA and MEMORIA.
#pragma once

#include <functional>

namespace mx::accountsentry {

// Runs the step for the declaration in work (the working set loaded). `finalData` is the
// final-data screen of the tax return, run once the return is closed. Returns true when the
// accounts were closed. Refused, with nothing changed, while the tax is not computed.
bool ACABAR(const std::function<void()>& finalData);

// The row of the accounts summary that says the balance sheet does not balance.
inline constexpr int kUnbalancedRow = 17;

}  // namespace mx::accountsentry
