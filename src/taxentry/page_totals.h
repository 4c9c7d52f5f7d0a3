// The running totals of the two-column amount pages (balance sheet, profit and loss,
// distribution of the result): page layouts as tables and the totals as pure sums, so the
// screens only draw what these return.
#pragma once

#include <span>
#include <vector>

#include "platform/money.h"
#include "store/working_set.h"

namespace mx::taxentry {

// One amount line of a page: the row it is shown on and the slot it edits.
struct FieldRow {
  int row;
  int slot;
  bool editable = true;  // the balance's result of the year is only shown
};

// A subtotal drawn by the program: slots `from` to `to` on `row`, redrawn when the field just
// left lies in trigger range (always when triggerFrom is 0).
struct SubtotalRow {
  int row;
  int from, to;
  int triggerFrom = 0, triggerTo = 0;
};

struct AmountPage {
  std::vector<FieldRow> fields;
  std::vector<SubtotalRow> subtotals;
};

// A value the totals routine wants drawn on a row of the column being totalled.
struct DrawnTotal {
  int row;
  platform::Money value;
  friend bool operator==(const DrawnTotal&, const DrawnTotal&) = default;
};

// Balance sheet pages 1 to 7 (1 to 3 assets, 4 to 7 equity and liabilities).
const AmountPage& balancePage(int page);
// Profit and loss pages 1 to 6.
const AmountPage& profitPage(int page);

// The totals of one column of a balance page after leaving the field of `slot` (0: none, so
// every subtotal): the triggered subtotals, the side's grand total on row 19 and the
// difference on row 21 (base + total on asset pages, base - total on the others).
std::vector<DrawnTotal> F_BALA1(int page, int slot, std::span<const platform::Money> copy,
                                platform::Money base);

// The totals of one column of a profit and loss page: the triggered subtotals and the result
// of the year on row 21.
std::vector<DrawnTotal> F_PERD1(int page, int slot, std::span<const platform::Money> copy);

// The distribution of one column: sets element 12 to the base less the applications and
// returns the base (row 10), element 12 (row 20) and applications + element 12 (row 21).
std::vector<DrawnTotal> F_DISTR1(std::span<platform::Money> copy);

// After a profit and loss page is accepted with changes: the result of each year goes to
// slot 10 of the equity side and element 1 of the distribution, and element 12 of both
// distributions is recomputed.
void carryResultOfYear(store::WorkingSet& ws);

}  // namespace mx::taxentry
