// Page 10 of the view: the statement of changes in equity of the current year, as four groups
// of three columns (the last group's third column is the row total over all eleven columns).
#include <vector>

#include "shell/equity_rows.h"
#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/work_areas.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {

bool VISSO10() {
  const shell::EquityYear y = shell::equityYear(shell::equityRecords(), 2);
  std::vector<shell::PageRow> rows;
  for (int g = 1; g <= 4; ++g) {
    const std::vector<shell::PageRow> group =
        shell::equityGroupRows(y, g, 2, shell::EquityView::Tax);
    rows.insert(rows.end(), group.begin(), group.end());
  }
  shell::loadFormText(store::areas(), "ec");
  return shell::runPage(rows);
}

}  // namespace mx::taxoutput
