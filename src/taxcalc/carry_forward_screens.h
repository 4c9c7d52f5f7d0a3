// F_SOCDEDUC: the loss and deduction carry-forward screens of the company in work, run one
// after the other over the D sections; each saved screen refreshes the deduction summary
// A_DEDUC and raises the page flags of what it holds.
#pragma once

#include "taxcalc/carry_forward.h"

namespace mx::taxcalc {

// Runs the eleven screens in their fixed order, each under the next label block of key
// "D ", until one is abandoned. True when every screen was accepted.
bool F_SOCDEDUC();

// One screen over its section's record, with its labels already drawn: false when abandoned
// ("-" or Esc). Accepted after editing it writes the record (created if missing), sets the
// declaration state to "being entered", flushes when asked, refreshes the summary and
// raises the flags; accepted unrevised it writes nothing.
bool F_DEDUC(DeducScreen screen);

}  // namespace mx::taxcalc
