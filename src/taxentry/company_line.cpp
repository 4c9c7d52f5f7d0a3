/*
 * Clears row 1 through column 78, then writes the label, the company number in three digits at
 * column 17 and the name from column 21, taken from the shell's run state.
 */
#include "taxentry/company_line.h"

#include <string>

#include "platform/console.h"
#include "shell/picture.h"
#include "shell/run_state.h"

namespace mx::taxentry {

void drawCompanyLine() {
  auto& con = platform::console();
  const shell::RunState& run = shell::runState();
  // Clearing first keeps a shorter name from showing the tail of the previous one.
  con.fill(1, 1, 1, 78, ' ');
  con.write(1, 4, "Empresa    : ");
  con.write(1, 17, shell::formatNumber(run.MNUMERO, "999"));
  con.write(1, 21, run.MNOMBRE);
}

}  // namespace mx::taxentry
