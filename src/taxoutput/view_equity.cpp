// Page 10 of the view: the statement of changes in equity of the current year, as four groups
// of three columns (the last group's third column is the row total over all eleven columns),
// from the four EC records of the company (the first two hold the previous year).
#include <array>
#include <vector>

#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "taxoutput/view_pages.h"
#include "taxoutput/view_rows.h"

namespace mx::taxoutput {
namespace {
using platform::Money;
using shell::line;
using shell::PageRow;

constexpr int kRows = 10, kColumns = 11;
// Rows 1 to 10 of columns 1 to 11 of one year.
using Year = std::array<std::array<Money, kColumns + 1>, kRows + 1>;

// The current year's statement (the third and fourth records; zeros when they are missing).
Year currentYear() {
  platform::WorkAreas& areas = store::areas();
  const int remembered = areas.currentSlot();
  const std::vector<store::SectionValues> records =
      store::readNumeric(areas["DATOS"], store::runState().MNUMERO, "EC", 4);
  areas.select(remembered);
  // Record 3 holds columns 1 to 6 in slots 1 to 60, record 4 columns 7 to 11 in slots 1 to 50.
  Year y{};
  for (int k = 1; k <= kColumns; ++k)
    for (int r = 1; r <= kRows; ++r) {
      const bool second = k > 6;
      const int slot = r + 10 * (second ? k - 7 : k - 1);
      y[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] =
          records[second ? 3 : 2][static_cast<std::size_t>(slot - 1)];
    }
  return y;
}

// The value of row r in column c (0 to 2) of group g; group 4's third column is the row total.
Money cell(const Year& y, int g, int r, int c) {
  const auto row = static_cast<std::size_t>(r);
  if (g == 4 && c == 2) {
    Money total;
    for (int k = 1; k <= kColumns; ++k) total += y[row][static_cast<std::size_t>(k)];
    return total;
  }
  return y[row][static_cast<std::size_t>(3 * g - 2 + c)];
}

// A line of the group's three columns, each the sum of rows from..to.
PageRow sumsLine(const Year& y, int g, int from, int to) {
  std::array<Money, 3> sums{};
  for (int c = 0; c < 3; ++c)
    for (int r = from; r <= to; ++r) sums[static_cast<std::size_t>(c)] += cell(y, g, r, c);
  return view::amounts({{36, sums[0]}, {51, sums[1]}, {66, sums[2]}});
}

// One group: its heading lines, the previous year's lines passed over, the rows with the
// subtotals of rows 1-3, 5-6 and 7-9 before or after them, the totals and a closing line.
std::vector<PageRow> groupRows(const Year& y, int g) {
  std::vector<PageRow> rows(4, line());
  for (int n = 0; n < 13; ++n) rows.push_back(shell::hidden());
  for (int r = 1; r <= kRows; ++r) {
    if (r == 5) rows.push_back(sumsLine(y, g, 5, 6));
    if (r == 7) rows.push_back(sumsLine(y, g, 7, 9));
    rows.push_back(sumsLine(y, g, r, r));
    if (r == 3) rows.push_back(sumsLine(y, g, 1, 3));
  }
  rows.push_back(sumsLine(y, g, 1, kRows));
  rows.push_back(line());
  rows.push_back(shell::pause());
  return rows;
}

}  // namespace

bool VISSO10() {
  const Year y = currentYear();
  std::vector<PageRow> rows;
  for (int g = 1; g <= 4; ++g) {
    const std::vector<PageRow> group = groupRows(y, g);
    rows.insert(rows.end(), group.begin(), group.end());
  }
  shell::loadFormText(store::areas(), "ec");
  return shell::runPage(rows);
}

}  // namespace mx::taxoutput
