// The statement of changes in equity: eight screens, one per group of columns and year, over
// the 220 values of the EC section, with the sums of each column, the totals across the
// columns on the last group, and the first year's closing balance carried to the second's
// opening.
#pragma once

#include <string_view>

#include "taxentry/equity_totals.h"

namespace mx::taxentry {

// Loads the statement of the company in work, runs the screens in order until one is
// abandoned, and saves it when a screen was accepted after editing.
void ENTRACAM();

// One screen: group 1 to 4 of the columns, part 1 (the first year) or 2. A part-1 screen
// draws its label block (`key`: "EC" or "NO" for the next block); part 2 keeps it. False when
// abandoned. Accepted after editing, its copies replace `values` and M_GRABA becomes true;
// accepted at all, a part-1 screen carries its columns' closing balances to part 2.
bool F_CAMB(std::string_view key, int group, int part, EquityValues& values, bool& M_GRABA);

// Draws the sums of one sub-column (1 to 3) of the group: all of them with `row` 0, else those
// the row feeds; on group 4 also the totals across the columns. Always accepts.
bool F_CAMB1(int group, int subColumn, int part, int row, const EquityValues& values);

}  // namespace mx::taxentry
