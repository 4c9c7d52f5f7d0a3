// The statement of changes in equity as rows of a view page: the eleven equity columns of one
// year read from the company's four EC records (the first two hold the previous year, the
// last two the current one), shown as four groups of three columns whose last group ends with
// the row total over all eleven columns. The tax view shows the current year only; the
// accounts view shows each group for both years.
#pragma once

#include <array>
#include <vector>

#include "platform/money.h"
#include "shell/report_page.h"
#include "store/sections.h"

namespace mx::shell {

inline constexpr int kEquityRows = 10, kEquityColumns = 11;

// Rows 1 to 10 of columns 1 to 11 of one year (index 0 unused).
using EquityYear = std::array<std::array<platform::Money, kEquityColumns + 1>, kEquityRows + 1>;

// The four EC records of the company in work (zeros for those it does not have).
std::vector<store::SectionValues> equityRecords();
// Year 1 (previous, records 1 and 2) or 2 (current, records 3 and 4) of those records: the
// first record of the pair holds columns 1 to 6, the second columns 7 to 11, ten rows each.
EquityYear equityYear(const std::vector<store::SectionValues>& records, int year);

// Where the group is shown: the tax view (current year only), or the accounts view on screen
// (the previous year's lines written over the same form lines as the current year's) or on
// paper (both years one after the other).
enum class EquityView { Tax, AccountsScreen, AccountsPrinter };

// The rows of group `group` (1 to 4) for year `year` (1 or 2), ending with a pause, to run over
// the form text "ec"; the three columns at 36, 51 and 66.
std::vector<PageRow> equityGroupRows(const EquityYear& y, int group, int year, EquityView view);

}  // namespace mx::shell
