// The two-column amount pages of the balance sheet and the profit and loss: the current year
// from column 49 and the previous year from column 65, the running totals drawn in the title
// colour, and the screen cycle of one page with the calculator and the converter on every
// amount field.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "shell/entry_screen.h"
#include "taxentry/page_totals.h"

namespace mx::taxentry {

inline constexpr std::string_view kAmountPicture = "99,999,999.99";
// The distribution page shows its computed amounts one column to the right, one digit less.
inline constexpr std::string_view kDistributionPicture = "99999,999.99";

// The column of year 1 (current, 49) or year 2 (previous, 65).
int amountColumn(int year);
// Draws each value on its row from `column` under the picture, in the title colour.
void drawTotals(const std::vector<DrawnTotal>& totals, int column,
                std::string_view picture = kAmountPicture);

// The working copies a page edits: A_PROV1 of the current year and A_PROV2 of the previous
// year; line k of the page is element k - 1.
struct AmountCopies {
  std::vector<platform::Money> A_PROV1, A_PROV2;
  std::vector<platform::Money>& year(int y) { return y == 1 ? A_PROV1 : A_PROV2; }

  template <std::size_t N>
  static AmountCopies of(const std::array<platform::Money, N>& current,
                         const std::array<platform::Money, N>& previous) {
    return {{current.begin(), current.end()}, {previous.begin(), previous.end()}};
  }
  // The copies back into the working set's arrays.
  template <std::size_t N>
  void replace(std::array<platform::Money, N>& current,
               std::array<platform::Money, N>& previous) const {
    std::copy_n(A_PROV1.begin(), N, current.begin());
    std::copy_n(A_PROV2.begin(), N, previous.begin());
  }
};

// Runs the screen cycle of one page: each group is one form holding, for each editable line,
// a current-year and a previous-year field on the line's row. Leaving a field calls
// `totals(year, line)`, which redraws that column's totals; no amount is refused.
shell::ScreenResult runAmountPage(const std::vector<std::vector<FieldRow>>& groups,
                                  AmountCopies& copies,
                                  const std::function<void(int year, int line)>& totals);

}  // namespace mx::taxentry
