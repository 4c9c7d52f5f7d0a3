// The tax base chain: the five correction screens A1..A5 and the tax base screen A6, run one
// after another from the accounting result of the declaration in work. Each confirmed screen
// is saved at once; abandoning a screen keeps what the screens before it saved.
#pragma once

#include <string_view>

#include "taxcalc/tax_base.h"

namespace mx::taxcalc {

// Runs A1..A6 with the running totals starting at zero; true when all six were confirmed.
bool F_SOCAJUST();
// Shows and saves correction screen "1".."5"; false when abandoned.
bool F_AJUST1(std::string_view screen);
// Shows and saves the tax base screen A6; false when abandoned or when the tax period of the
// declaration cannot be used (the message says why).
bool F_AJUST2();
// Pre-condition of some A6 fields: kind "3" enters only for a cooperative, "4" only for a
// company that is not one.
bool F_WHEAJU1(std::string_view kind);

// The running totals of the chain in work (F_SOCAJUST starts them at zero).
ChainTotals& adjustChain();

}  // namespace mx::taxcalc
