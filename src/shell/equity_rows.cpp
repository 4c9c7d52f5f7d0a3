#include "shell/equity_rows.h"

#include "store/run_state.h"
#include "store/work_areas.h"

namespace mx::shell {
namespace {
using platform::Money;

// The value of row r in column c (0 to 2) of group g; group 4's third column is the row total.
Money cell(const EquityYear& y, int g, int r, int c) {
  const auto row = static_cast<std::size_t>(r);
  if (g == 4 && c == 2) {
    Money total;
    for (int k = 1; k <= kEquityColumns; ++k) total += y[row][static_cast<std::size_t>(k)];
    return total;
  }
  return y[row][static_cast<std::size_t>(3 * g - 2 + c)];
}

// A line of the group's three columns, each the sum of rows from..to.
PageRow sumsLine(const EquityYear& y, int g, int from, int to) {
  std::vector<PageValue> values;
  constexpr int kColumnsAt[] = {36, 51, 66};
  for (int c = 0; c < 3; ++c) {
    Money sum;
    for (int r = from; r <= to; ++r) sum += cell(y, g, r, c);
    values.push_back(at(kColumnsAt[c], [sum] { return ReportValue(sum); }));
  }
  return line(std::move(values));
}

}  // namespace

std::vector<store::SectionValues> equityRecords() {
  platform::WorkAreas& areas = store::areas();
  const int remembered = areas.currentSlot();
  std::vector<store::SectionValues> records =
      store::readNumeric(areas["DATOS"], store::runState().MNUMERO, "EC", 4);
  areas.select(remembered);
  return records;
}

EquityYear equityYear(const std::vector<store::SectionValues>& records, int year) {
  const auto first = static_cast<std::size_t>(2 * (year - 1));
  EquityYear y{};
  for (int k = 1; k <= kEquityColumns; ++k)
    for (int r = 1; r <= kEquityRows; ++r) {
      const bool second = k > 6;
      const int slot = r + 10 * (second ? k - 7 : k - 1);
      y[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] =
          records[first + (second ? 1 : 0)][static_cast<std::size_t>(slot - 1)];
    }
  return y;
}

std::vector<PageRow> equityGroupRows(const EquityYear& y, int group, int year, EquityView view) {
  const bool paper = view == EquityView::AccountsPrinter;
  std::vector<PageRow> rows;
  // The heading lines; on paper the current year follows the previous one under the same
  // heading, and the current year's form lines come right after the previous year's.
  if (!(year == 2 && paper)) {
    rows.assign(4, line());
    if (year == 2)
      for (int n = 0; n < 13; ++n) rows.push_back(hidden());
  }
  for (int r = 1; r <= kEquityRows; ++r) {
    if (r == 5) rows.push_back(sumsLine(y, group, 5, 6));
    if (r == 7) rows.push_back(sumsLine(y, group, 7, 9));
    rows.push_back(sumsLine(y, group, r, r));
    if (r == 3) rows.push_back(sumsLine(y, group, 1, 3));
  }
  if (!(year == 1 && paper)) rows.push_back(sumsLine(y, group, 1, kEquityRows));
  if (year == 2) rows.push_back(line());
  // On screen the current year is written over the same form lines as the previous one.
  if (year == 1 && view == EquityView::AccountsScreen) rows.push_back(back(18));
  rows.push_back(pause());
  return rows;
}

}  // namespace mx::shell
