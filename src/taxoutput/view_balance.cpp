// Pages 3 (balance sheet) and 7 (profit and loss) of the view, from the working arrays.
#include <algorithm>

#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {
namespace {
using platform::Money;
using shell::hidden;
using shell::line;
using shell::PageRow;
using shell::pause;

// Names the four working-set arrays a row can read. Rows store only this tag, and values() turns
// it into the live array each time a value is drawn.
enum class Array { Acti, Pasi, Resu, Dist };

// Fetches the working set on every call, so a row always reads the array as it is now. The return
// after the switch covers an enum value outside the four named cases, which yields an empty span.
std::span<const Money> values(Array a) {
  const store::WorkingSet& ws = store::workingSet();
  switch (a) {
    case Array::Acti:
      return ws.A_ACTI1;
    case Array::Pasi:
      return ws.A_PASI1;
    case Array::Resu:
      return ws.A_RESU1;
    case Array::Dist:
      return ws.A_DIST1;
  }
  return {};
}

// The sum of elements from..to of an array, at a column.
PageRow sum(int column, Array a, int from, int to) {
  // The lambda captures only the array tag and the range. The amounts are therefore read each time
  // the lambda is called, not when the static row list is first built.
  return line({shell::at(column, [a, from, to] { return store::sumSlots(values(a), from, to); })});
}
// A single element is a one-slot range, so one(49, A, 5) is sum(49, A, 5, 5).
PageRow one(int column, Array a, int n) {
  return sum(column, a, n, n);
}
// An element, or 0 when it is negative.
Money nonNegative(Array a, int n) {
  // n is 1-based, so n = 1 reads element 0. Comparing with Money{} clamps a negative amount to
  // zero, so -120 shows as 0 and 75 shows as 75.
  return std::max(values(a)[static_cast<std::size_t>(n - 1)], Money{});
}
PageRow positive(int column, Array a, int n) {
  return line({shell::at(column, [a, n] { return nonNegative(a, n); })});
}
// Each element is clamped before it is added, not the total afterwards. For elements 500 and -300
// this gives 500, not 200. An empty range (from > to) returns the default Money.
Money nonNegativeSum(Array a, int from, int to) {
  Money total;
  for (int n = from; n <= to; ++n) total += nonNegative(a, n);
  return total;
}

// Rows are listed in page order. A total sits at column 52 and is followed by its parts at column
// 49 or 52; for example sum(52, A, 1, 2) is followed by one(49, A, 1) and one(49, A, 2). pause()
// rows split the page, and blank line() rows keep the form's lines aligned. Assets end with
// sum(52, A, 1, 21) and liabilities with sum(51, P, 1, 32).
const std::vector<PageRow>& balanceRows() {
  constexpr Array A = Array::Acti, P = Array::Pasi;
  // Static, so the vector is built on the first call and the same rows are reused by every later
  // page run.
  static const std::vector<PageRow> rows = {
      line(),
      line(),
      line(),
      sum(52, A, 1, 10),
      sum(52, A, 1, 2),
      one(49, A, 1),
      one(49, A, 2),
      one(52, A, 3),
      one(52, A, 4),
      sum(52, A, 5, 6),
      one(49, A, 5),
      one(49, A, 6),
      sum(52, A, 7, 8),
      one(49, A, 7),
      one(49, A, 8),
      one(52, A, 9),
      one(52, A, 10),
      line(),
      pause(),
      sum(52, A, 11, 21),
      one(52, A, 11),
      sum(52, A, 12, 15),
      sum(49, A, 12, 13),
      one(49, A, 12),
      one(49, A, 13),
      one(49, A, 14),
      one(49, A, 15),
      sum(52, A, 16, 17),
      one(49, A, 16),
      one(49, A, 17),
      sum(52, A, 18, 19),
      one(49, A, 18),
      one(49, A, 19),
      one(52, A, 20),
      one(52, A, 21),
      sum(52, A, 1, 21),
      line(),
      pause(),
      line(),
      sum(52, P, 1, 13),
      sum(52, P, 1, 11),
      sum(52, P, 1, 2),
      one(49, P, 1),
      one(49, P, 2),
      one(52, P, 3),
      sum(52, P, 4, 6),
      one(52, P, 4),
      one(52, P, 5),
      one(52, P, 6),
      one(52, P, 7),
      one(52, P, 8),
      one(52, P, 9),
      one(52, P, 10),
      one(52, P, 11),
      one(52, P, 12),
      one(52, P, 13),
      pause(),
      sum(52, P, 14, 22),
      one(52, P, 14),
      sum(52, P, 15, 17),
      one(49, P, 15),
      one(49, P, 16),
      one(49, P, 17),
      one(52, P, 18),
      one(52, P, 19),
      one(52, P, 20),
      one(52, P, 21),
      one(52, P, 22),
      pause(),
      sum(52, P, 23, 32),
      one(52, P, 23),
      sum(52, P, 24, 26),
      one(49, P, 24),
      one(49, P, 25),
      one(49, P, 26),
      one(52, P, 27),
      sum(52, P, 28, 30),
      sum(49, P, 28, 29),
      one(49, P, 28),
      one(49, P, 29),
      one(49, P, 30),
      one(52, P, 31),
      one(52, P, 32),
      sum(51, P, 1, 32),
      pause(),
  };
  return rows;
}

const std::vector<PageRow>& profitRows() {
  constexpr Array R = Array::Resu, D = Array::Dist;
  // After the results rows comes the distribution part, which reads only clamped D elements. The
  // undistributed row shows max(sum of D1..D3 minus sum of D4..D11, 0): with 1000 and 1200 it
  // shows 0. The last valued row repeats the D1..D3 total.
  static const std::vector<PageRow> rows = {
      line(),
      line(),
      line(),
      line(),
      one(52, R, 1),
      one(52, R, 2),
      one(52, R, 3),
      sum(52, R, 4, 9),
      sum(52, R, 4, 5),
      one(52, R, 4),
      one(52, R, 5),
      sum(52, R, 6, 7),
      one(52, R, 6),
      one(52, R, 7),
      one(52, R, 8),
      one(52, R, 9),
      pause(),
      sum(52, R, 10, 12),
      sum(49, R, 10, 11),
      one(49, R, 10),
      one(49, R, 11),
      one(49, R, 12),
      sum(52, R, 13, 19),
      one(49, R, 13),
      one(49, R, 14),
      one(49, R, 15),
      one(49, R, 16),
      one(49, R, 17),
      one(49, R, 18),
      one(49, R, 19),
      pause(),
      one(52, R, 20),
      one(52, R, 21),
      one(52, R, 22),
      one(52, R, 23),
      sum(52, R, 24, 27),
      sum(49, R, 24, 25),
      one(49, R, 24),
      one(49, R, 25),
      sum(49, R, 26, 27),
      one(49, R, 26),
      one(49, R, 27),
      one(52, R, 28),
      pause(),
      sum(52, R, 1, 28),
      sum(52, R, 29, 33),
      sum(49, R, 29, 30),
      one(49, R, 29),
      one(49, R, 30),
      sum(49, R, 31, 32),
      one(49, R, 31),
      one(49, R, 32),
      one(49, R, 33),
      hidden(),
      hidden(),
      sum(52, R, 34, 36),
      one(49, R, 34),
      one(49, R, 35),
      one(49, R, 36),
      one(52, R, 37),
      one(52, R, 38),
      pause(),
      sum(52, R, 39, 46),
      sum(49, R, 39, 42),
      one(49, R, 39),
      one(49, R, 40),
      one(49, R, 41),
      one(49, R, 42),
      sum(49, R, 43, 46),
      one(49, R, 43),
      one(49, R, 44),
      one(49, R, 45),
      one(49, R, 46),
      sum(52, R, 47, 49),
      one(49, R, 47),
      one(49, R, 48),
      one(49, R, 49),
      sum(52, R, 29, 49),
      sum(52, R, 1, 49),
      one(52, R, 50),
      sum(52, R, 1, 50),
      hidden(),
      pause(),
      shell::headAsValue(62),
      line(),
      positive(49, D, 1),
      positive(49, D, 2),
      positive(49, D, 3),
      line({shell::at(49, [] { return nonNegativeSum(D, 1, 3); })}),
      line(),
      line({shell::at(49, [] { return nonNegativeSum(D, 4, 6); })}),
      positive(46, D, 4),
      positive(46, D, 5),
      positive(46, D, 6),
      positive(49, D, 7),
      positive(49, D, 8),
      positive(49, D, 9),
      positive(49, D, 10),
      line({shell::at(
          49,
          [] { return std::max(nonNegativeSum(D, 1, 3) - nonNegativeSum(D, 4, 11), Money{}); })}),
      positive(49, D, 11),
      line({shell::at(49, [] { return nonNegativeSum(D, 1, 3); })}),
      line(),
      pause(),
  };
  return rows;
}

// The form text for the key is loaded before the rows run. The result of runPage is passed back
// unchanged to the caller.
bool page(std::string_view textKey, const std::vector<PageRow>& rows) {
  shell::loadFormText(store::areas(), textKey);
  return shell::runPage(rows);
}

}  // namespace

// Balance sheet page, with form text key "b ".
bool VISSO3() {
  return page("b ", balanceRows());
}

// Profit and loss page, with form text key "pe".
bool VISSO7() {
  return page("pe", profitRows());
}

}  // namespace mx::taxoutput
