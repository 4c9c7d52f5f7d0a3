/*
 * Converts the 220 values of the statement between the four EC records, the screen rows and the
 * sums drawn beside them. Every value is found through equityValue and read at that number less
 * one. kSums gives, for each sum, its screen row and the span of entered rows it adds; the column
 * sums and the cross-column totals both use it.
 */
#include "taxentry/equity_totals.h"

namespace mx::taxentry {

using platform::Money;

namespace {
constexpr int kFirstRecordValues = 60;

// The sums of a column: rows from..to shown on a screen row.
struct SumRow {
  int row, from, to;
};
// Entered row 2 feeds the sums on screen rows 10 and 20; row 4 feeds only the one on row 20.
constexpr std::array<SumRow, 4> kSums = {{{10, 1, 3}, {12, 5, 6}, {15, 7, 9}, {20, 1, 10}}};

Money sumRows(const EquityValues& values, int part, int column, int from, int to) {
  Money total;
  for (int row = from; row <= to; ++row) total += values[equityValue(part, column, row) - 1];
  return total;
}
}  // namespace

EquityValues equityFromRecords(const std::vector<store::SectionValues>& records) {
  EquityValues values{};
  for (int part = 0; part < 2; ++part) {
    const int base = 110 * part;
    for (int i = 0; i < 110; ++i)
      values[base + i] = i < kFirstRecordValues ? records.at(2 * part)[i]
                                                : records.at(2 * part + 1)[i - kFirstRecordValues];
  }
  return values;
}

std::vector<store::SlotWrite> equityToRecords(const EquityValues& values) {
  std::vector<store::SlotWrite> records;
  for (int part = 0; part < 2; ++part) {
    const auto first = values.begin() + 110 * part;
    records.push_back({1, {first, first + kFirstRecordValues}});
    records.push_back({1, {first + kFirstRecordValues, first + 110}});
  }
  return records;
}

int equityScreenRow(int row) {
  static constexpr std::array<int, kEquityRows> kRows = {7, 8, 9, 11, 13, 14, 16, 17, 18, 19};
  return kRows.at(row - 1);
}

std::vector<DrawnTotal> equityColumnSums(const EquityValues& values, int part, int column,
                                         int row) {
  std::vector<DrawnTotal> out;
  for (const SumRow& s : kSums)
    if (row == 0 || (row >= s.from && row <= s.to))
      out.push_back({s.row, sumRows(values, part, column, s.from, s.to)});
  return out;
}

std::vector<DrawnTotal> equityRowTotals(const EquityValues& values, int part) {
  // Element 0 is unused, so that across[row] follows the 1-based rows.
  std::array<Money, kEquityRows + 1> across{};
  for (int row = 1; row <= kEquityRows; ++row)
    for (int column = 1; column <= kEquityColumns; ++column)
      across[row] += values[equityValue(part, column, row) - 1];
  std::vector<DrawnTotal> out;
  for (int row = 1; row <= kEquityRows; ++row) out.push_back({equityScreenRow(row), across[row]});
  for (const SumRow& s : kSums) {
    Money total;
    for (int row = s.from; row <= s.to; ++row) total += across[row];
    out.push_back({s.row, total});
  }
  return out;
}

void carryClosingBalance(EquityValues& values, int firstColumn, int lastColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column)
    values[equityValue(2, column, 1) - 1] = sumRows(values, 1, column, 1, kEquityRows);
}

}  // namespace mx::taxentry
