// Pages 10 and 11 of the submission file: the statement of changes in equity, a table of 10 rows
// by 11 columns read from the third and fourth EC records. Page 10 writes columns 1 to 7 of each
// line, page 11 columns 8 to 11 and the row total; both follow the same list of lines.
#include <array>
#include <span>

#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using platform::Money;
using shell::computed;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::PageData;

constexpr int kFirst = 13;
constexpr int kRows = 10;
constexpr int kColumns = 11;

// E(k), k from 1 to 110: E1 to E60 are the value fields of the third EC record, E61 to E110
// those of the fourth.
Money cell(const PageData& d, int k) {
  constexpr int firstValueField = 3;
  if (k <= 60) return d.field("EC", k - 1 + firstValueField, 2);
  return d.field("EC", k - 61 + firstValueField, 3);
}

// Column c summed over rows `from` to `to`; column 0 is the row total over all columns.
Money columnSum(const PageData& d, int c, int from, int to) {
  Money total;
  for (int r = from; r <= to; ++r)
    for (int col = (c == 0 ? 1 : c); col <= (c == 0 ? kColumns : c); ++col)
      total += cell(d, r + kRows * (col - 1));
  return total;
}

template <int C, int From, int To>
FieldValue cells(const PageData& d) {
  return columnSum(d, C, From, To);
}

using Cell = FieldValue (*)(const PageData&);

template <int From, int To>
constexpr std::array<Cell, kColumns + 1> kLine = {
    cells<0, From, To>, cells<1, From, To>, cells<2, From, To>,  cells<3, From, To>,
    cells<4, From, To>, cells<5, From, To>, cells<6, From, To>,  cells<7, From, To>,
    cells<8, From, To>, cells<9, From, To>, cells<10, From, To>, cells<11, From, To>,
};

struct Built {
  std::array<FieldRow, 128> rows{};
  std::size_t count = 0;
  int next = kFirst;

  constexpr void amount(Cell value) {
    rows[count++] = {next, 17, Kind::Amount, computed(value)};
    next += 17;
  }
  constexpr void zeros(int width) {
    rows[count++] = {next, width, Kind::Zeros};
    next += width;
  }
  // One line of the table: columns 1 to 7 on page 10; on page 11 columns 8 and 9, two zero
  // amounts where `gap` says, columns 10 and 11 and the row total.
  constexpr void line(const std::array<Cell, kColumns + 1>& values, bool page11, bool gap = true) {
    if (!page11) {
      for (int c = 1; c <= 7; ++c) amount(values[static_cast<std::size_t>(c)]);
      return;
    }
    amount(values[8]);
    amount(values[9]);
    if (gap) zeros(34);
    amount(values[10]);
    amount(values[11]);
    amount(values[0]);
  }
  std::span<const FieldRow> span() const { return {rows.data(), count}; }
};

constexpr Built build(bool page11) {
  Built b;
  const int zeroLine = page11 ? 102 : 119;
  b.line(kLine<1, 1>, page11);
  b.line(kLine<2, 2>, page11);
  b.line(kLine<3, 3>, page11);
  b.line(kLine<1, 3>, page11);
  b.zeros(zeroLine);
  b.line(kLine<4, 4>, page11, false);
  b.line(kLine<5, 6>, page11, false);
  b.line(kLine<5, 5>, page11, false);
  b.line(kLine<6, 6>, page11, false);
  b.line(kLine<7, 9>, page11);
  b.line(kLine<7, 7>, page11);
  b.line(kLine<8, 8>, page11);
  for (int i = 0; i < 4; ++i) b.zeros(zeroLine);
  b.line(kLine<9, 9>, page11);
  b.line(kLine<10, 10>, page11);
  b.zeros(119);
  b.line(kLine<10, 10>, page11);
  b.line(kLine<1, 10>, page11);
  return b;
}

constexpr Built kPage10Rows = build(false);
constexpr Built kPage11Rows = build(true);
constexpr int kLength10 = 2499;
constexpr int kLength11 = 2278;
static_assert(shell::contiguous({kPage10Rows.rows.data(), kPage10Rows.count}, kFirst, kLength10));
static_assert(shell::contiguous({kPage11Rows.rows.data(), kPage11Rows.count}, kFirst, kLength11));

}  // namespace

const shell::PageTable kPage10{kPage10Rows.span(), kFirst, kLength10};
const shell::PageTable kPage11{kPage11Rows.span(), kFirst, kLength11};

}  // namespace mx::taxoutput
