/*
 * Draws row 1 with the company number and name from the run state, or blanks it.
 */
#include "shell/company_line.h"

#include "platform/console.h"
#include "shell/picture.h"
#include "store/run_state.h"

namespace mx::shell {

void drawCompanyLine() {
  auto& con = platform::console();
  const store::RunState& run = store::runState();
  // Blanking first removes whatever a longer previous name left behind.
  clearCompanyLine();
  con.write(1, 4, "Empresa    : ");
  con.write(1, 17, formatNumber(run.MNUMERO, "999"));
  con.write(1, 21, run.MNOMBRE);
}

void clearCompanyLine(int fromCol) {
  platform::console().fill(1, fromCol, 1, 78, ' ');
}

}  // namespace mx::shell
