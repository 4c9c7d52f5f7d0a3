// The statement of changes in equity as numbers: the 220 values (two years of eleven columns
// of ten rows), where each is stored, the sums a screen shows beside the entered rows, and
// the first year's closing balance carried to the second year's opening.
#pragma once

#include <array>
#include <vector>

#include "platform/money.h"
#include "store/sections.h"
#include "taxentry/page_totals.h"

namespace mx::taxentry {

inline constexpr int kEquityColumns = 11;
inline constexpr int kEquityRows = 10;
inline constexpr int kEquityValues = 2 * kEquityColumns * kEquityRows;

// Value v (1-based) is element v - 1.
using EquityValues = std::array<platform::Money, kEquityValues>;

// The number of the value of a part (1: the first year, 2: the second), column and row.
constexpr int equityValue(int part, int column, int row) {
  return 110 * (part - 1) + 10 * (column - 1) + row;
}

// The four EC records: each part's columns 1 to 6 in slots 1 to 60 of one record, and its
// columns 7 to 11 in slots 1 to 50 of the next; the slots after those are not the
// statement's and are left as they are.
EquityValues equityFromRecords(const std::vector<store::SectionValues>& records);
std::vector<store::SlotWrite> equityToRecords(const EquityValues& values);

// The screen row of entered row 1 to 10.
int equityScreenRow(int row);

// The sums of one column on the screen rows where they are shown: rows 1-3 on row 10, 5-6 on
// 12, 7-9 on 15 and 1-10 on 20; with `row` 1 to 10 only those that row feeds, with 0 all.
std::vector<DrawnTotal> equityColumnSums(const EquityValues& values, int part, int column, int row);
// The totals across the eleven columns of a part: each entered row on its screen row, and the
// four sums of those totals.
std::vector<DrawnTotal> equityRowTotals(const EquityValues& values, int part);

// Row 1 of each column of the second year becomes the first year's closing balance (the sum
// of its rows 1 to 10) for the columns given.
void carryClosingBalance(EquityValues& values, int firstColumn, int lastColumn);

}  // namespace mx::taxentry
