// Page "3" of the accounts view: the statement of changes in equity, each of its four groups
// shown for the previous year and then for the current one.
#include <vector>

#include "accountsoutput/accounts_pages.h"
#include "shell/equity_rows.h"
#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {

bool equityPage() {
  const std::vector<store::SectionValues> records = shell::equityRecords();
  const shell::EquityYear years[] = {shell::equityYear(records, 1), shell::equityYear(records, 2)};
  const shell::EquityView view = shell::outputState().printerMode
                                     ? shell::EquityView::AccountsPrinter
                                     : shell::EquityView::AccountsScreen;
  std::vector<shell::PageRow> rows;
  for (int g = 1; g <= 4; ++g)
    for (int year = 1; year <= 2; ++year) {
      const std::vector<shell::PageRow> group =
          shell::equityGroupRows(years[year - 1], g, year, view);
      rows.insert(rows.end(), group.begin(), group.end());
    }
  shell::loadFormText(store::areas(), "ec");
  return shell::runPage(rows);
}

}  // namespace mx::accountsoutput
