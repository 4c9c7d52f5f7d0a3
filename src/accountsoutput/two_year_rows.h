// Rows of the accounts pages that write a figure of the current year and the same figure of
// the previous year 13 columns to its right, from the working arrays.
#pragma once

#include <span>

#include "platform/money.h"
#include "shell/report_page.h"

namespace mx::accountsoutput {

enum class Figures { Assets, Liabilities, Results, Distribution };

// The working array of a kind of figure: the current year, or the previous one.
std::span<const platform::Money> figures(Figures kind, bool previousYear);

// Columns of the current-year figure: main lines and indented lines.
inline constexpr int kMainColumn = 52;
inline constexpr int kIndentColumn = 49;
inline constexpr int kPreviousOffset = 13;

// The sum of elements from..to, at `column` for this year and 13 columns on for last year.
shell::PageRow twoYearSum(int column, Figures kind, int from, int to);
inline shell::PageRow twoYearOne(int column, Figures kind, int n) {
  return twoYearSum(column, kind, n, n);
}
// A form line with a text at a column (the heading of the previous-year column).
shell::PageRow lineWithText(int column, const char* text);

}  // namespace mx::accountsoutput
