// The balance sheet and profit-and-loss pages of the accounts view: the abbreviated model's
// lines of the form text, the detail lines of the full model passed over.
#include <vector>

#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/two_year_rows.h"
#include "shell/output_state.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {
namespace {
using shell::hidden;
using shell::line;
using shell::PageRow;
using shell::pause;

// The same heading text goes at column kHeadingColumn three times: before the asset rows, before
// the liabilities rows, and at the top of the profit-and-loss rows.
constexpr const char* kPreviousYearHeading = "EJERCI.2018";
constexpr int kHeadingColumn = 67;

// These are shorthands that keep the row tables to one call per row. sum covers elements `from` to
// `to` of the `kind` figures, and one covers element `n`.
PageRow sum(int column, Figures kind, int from, int to) {
  return twoYearSum(column, kind, from, to);
}
PageRow one(int column, Figures kind, int n) {
  return twoYearOne(column, kind, n);
}

// The balance rows are built on the first call and kept in a function-local static, so every call
// shares one vector. The rows follow the form text line by line, and each hidden() keeps a text
// line in step without figures. Adding, removing or moving a row therefore shifts every line after
// it.
const std::vector<PageRow>& balanceRows() {
  constexpr Figures A = Figures::Assets, P = Figures::Liabilities;
  constexpr int M = kMainColumn, I = kIndentColumn;
  // A subtotal comes before its parts. For example, sum(M, A, 12, 15) is followed by the indented
  // sum 12..13 and then elements 12 to 15 one by one. Assets close with the total 1..21 and
  // liabilities with 1..32.
  static const std::vector<PageRow> rows = {
      line(),
      line(),
      lineWithText(kHeadingColumn, kPreviousYearHeading),
      sum(M, A, 1, 10),
      sum(M, A, 1, 2),
      hidden(),
      hidden(),
      one(M, A, 3),
      one(M, A, 4),
      sum(M, A, 5, 6),
      hidden(),
      hidden(),
      sum(M, A, 7, 8),
      hidden(),
      hidden(),
      one(M, A, 9),
      one(M, A, 10),
      line(),
      pause(),
      sum(M, A, 11, 21),
      one(M, A, 11),
      sum(M, A, 12, 15),
      sum(I, A, 12, 13),
      one(I, A, 12),
      one(I, A, 13),
      one(I, A, 14),
      one(I, A, 15),
      sum(M, A, 16, 17),
      hidden(),
      hidden(),
      sum(M, A, 18, 19),
      hidden(),
      hidden(),
      one(M, A, 20),
      one(M, A, 21),
      sum(M, A, 1, 21),
      line(),
      pause(),
      lineWithText(kHeadingColumn, kPreviousYearHeading),
      sum(M, P, 1, 13),
      sum(M, P, 1, 11),
      sum(M, P, 1, 2),
      one(I, P, 1),
      one(I, P, 2),
      one(M, P, 3),
      sum(M, P, 4, 6),
      one(M, P, 4),
      one(M, P, 5),
      one(M, P, 6),
      one(M, P, 7),
      one(M, P, 8),
      one(M, P, 9),
      one(M, P, 10),
      one(M, P, 11),
      one(M, P, 12),
      one(M, P, 13),
      pause(),
      sum(M, P, 14, 22),
      one(M, P, 14),
      sum(M, P, 15, 17),
      one(I, P, 15),
      one(I, P, 16),
      one(I, P, 17),
      one(M, P, 18),
      one(M, P, 19),
      one(M, P, 20),
      one(M, P, 21),
      one(M, P, 22),
      pause(),
      sum(M, P, 23, 32),
      one(M, P, 23),
      sum(M, P, 24, 26),
      one(I, P, 24),
      one(I, P, 25),
      one(I, P, 26),
      one(M, P, 27),
      sum(M, P, 28, 30),
      sum(I, P, 28, 29),
      one(I, P, 28),
      one(I, P, 29),
      one(I, P, 30),
      one(M, P, 31),
      one(M, P, 32),
      sum(M, P, 1, 32),
      pause(),
  };
  return rows;
}

// This gives `n` hidden rows in a row. profitRows uses it for the runs of form lines that show no
// figures, so the counts must match the lines of the "pe" text.
std::vector<PageRow> hiddenLines(int n) {
  return std::vector<PageRow>(static_cast<std::size_t>(n), hidden());
}

// The rows are built in chunks through `add`, which appends each list at the end, so long runs of
// hidden rows are given as counts rather than written out.
std::vector<PageRow> profitRows() {
  constexpr Figures R = Figures::Results;
  constexpr int M = kMainColumn, I = kIndentColumn;
  std::vector<PageRow> rows;
  const auto add = [&rows](std::vector<PageRow> more) {
    rows.insert(rows.end(), more.begin(), more.end());
  };
  add({line(), line(), line(), lineWithText(kHeadingColumn, kPreviousYearHeading)});
  add({one(M, R, 1), one(M, R, 2), one(M, R, 3), sum(M, R, 4, 9)});
  add(hiddenLines(8));
  add({sum(M, R, 10, 12)});
  add(hiddenLines(4));
  add({sum(M, R, 13, 19)});
  add(hiddenLines(7));
  add({one(M, R, 20), one(M, R, 21), one(M, R, 22), one(M, R, 23), sum(M, R, 24, 27)});
  add(hiddenLines(6));
  // sum(M, R, 1, 28) closes the first part before the pause. The second part (elements 29 to 49)
  // gets its subtotal in the last chunk, and sum(M, R, 1, 50) is the final figure.
  add({one(M, R, 28), sum(M, R, 1, 28), pause(), sum(M, R, 29, 33)});
  add(hiddenLines(7));
  // Element 33 comes on its own before the indented sum 29..32, so here the row order does not
  // follow the element numbers.
  add({one(I, R, 33), sum(I, R, 29, 32), sum(M, R, 34, 36)});
  add(hiddenLines(3));
  add({one(M, R, 37), one(M, R, 38), sum(M, R, 39, 46)});
  add(hiddenLines(10));
  add({sum(M, R, 47, 49), one(I, R, 47), one(I, R, 48), one(I, R, 49), sum(M, R, 29, 49),
       sum(M, R, 1, 49), one(M, R, 50), sum(M, R, 1, 50), line(), pause()});
  return rows;
}

// The form text under `textKey` is loaded into the work areas before the rows run, because the
// rows write over that text. The result of runPage is passed on unchanged.
bool page(std::string_view textKey, const std::vector<PageRow>& rows) {
  shell::loadFormText(store::areas(), textKey);
  return shell::runPage(rows);
}

}  // namespace

bool VISCU1() {
  return page("b ", balanceRows());
}

// profitRows returns a fresh vector each time, so it is built on the first call and kept for later
// ones.
bool VISCU2() {
  static const std::vector<PageRow> rows = profitRows();
  return page("pe", rows);
}

}  // namespace mx::accountsoutput
