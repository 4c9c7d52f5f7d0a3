/*
 * Runs menu 1.5 of the tax return: each pass draws the options with marks from the working-set
 * flags, reads an answer from "1345678-" and runs it under shell::runGuarded. Options 4 and 5 act
 * only when M_REGTRIBU matches; option 1 chains list editors and group or merger screens.
 * runComputation installs the regime screens into taxcalc before the tax-base chain, and
 * liquidates only when F_SOCAJUST returns true.
 */
#include "app/other_data_menu.h"

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/guarded_option.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "store/deleted_visible.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxcalc/carry_forward_screens.h"
#include "taxcalc/joint_screens.h"
#include "taxcalc/liquidation.h"
#include "taxcalc/tax_base_chain.h"
#include "taxentry/group_data.h"
#include "taxentry/list_editor.h"
#include "taxentry/regime_screens.h"

namespace mx::app {
using namespace platform::literals;

namespace {

constexpr int kMarkCol = 16;

void drawScreen() {
  platform::console().restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
}

// The option lines; "»" marks what has content for every company and, for options 4 to 6,
// what the company's regime calls for.
void drawMenu() {
  auto& con = platform::console();
  const store::WorkingSet& ws = store::workingSet();
  drawScreen();
  shell::F_CENTRA(3, 1, 78, " 1.5.- OTROS DATOS I.SOCIEDADES ");
  // Fixed options carry "»" at column 16; options 4 to 6 start at 17, leaving column 16 to the
  // marks below.
  con.write(6, kMarkCol, "»[1] Participaciones             (Pág. 2 )"_cp);
  con.write(8, kMarkCol, "»[2] Oper.Paraísos Fiscales      (No PYMES)"_cp);
  con.write(10, kMarkCol, "»[3] Compensaciones/Deducciones  (Pág. 15, 16 y 17)"_cp);
  con.write(12, kMarkCol + 1, "[4] Agrup.Int.Econ./UTE         (Pág. 24)"_cp);
  con.write(14, kMarkCol + 1, "[5] Cooperativas                (Pág. 22)"_cp);
  con.write(16, kMarkCol + 1, "[6] Tributación Conjunta        (Pág. 26)"_cp);
  con.write(18, kMarkCol, "»[7] Operaciones Vinculadas      (Pág. 21)"_cp);
  con.write(20, kMarkCol, "»[8] Liquidación                 (Pág. 12, 13 y 14)"_cp);
  // M_REGTRIBU "3" marks option 4, "4" marks 5, and M_REGCONJU "+" marks 6.
  if (ws.M_REGTRIBU == "3") con.write(12, kMarkCol, "»"_cp);
  if (ws.M_REGTRIBU == "4") con.write(14, kMarkCol, "»"_cp);
  if (ws.M_REGCONJU == "+") con.write(16, kMarkCol, "»"_cp);
}

// The shareholders, then the holdings, then the group and merger screens the company's
// characteristics call for; the first step left ends the option.
void participations() {
  {
    // The guard lasts only for the two list editors; the group and merger screens run after it
    // ends.
    const store::DeletedRecordsVisible shown;
    // Leaving either list editor (false) ends the whole option.
    if (!taxentry::F_ENTRA("P2", "PA")) return;
    if (!taxentry::F_ENTRA("P1", "NO")) return;
  }
  const store::WorkingSet& ws = store::workingSet();
  // A group left unconfirmed ends the option before the merger screen.
  if (ws.M_REGGRUPO == "+" && !taxentry::F_SOCGRUPO()) return;
  if (ws.M_REGFUSIO == "+") taxentry::F_SOCFUSIO();
}

void runOption(char option) {
  const store::WorkingSet& ws = store::workingSet();
  switch (option) {
    case '1':
      return participations();
    case '3':
      taxcalc::F_SOCDEDUC();
      return;
    case '4':
      // With another regime nothing runs and the menu is simply redrawn.
      if (ws.M_REGTRIBU == "3") taxentry::F_SOCTRANS();
      return;
    case '5':
      if (ws.M_REGTRIBU == "4") taxentry::F_SOCCOOPE();
      return;
    case '6':
      // Kept whatever the joint-taxation flag says; only a company paying jointly uses it.
      taxcalc::F_SOCCONJU();
      return;
    case '7': {
      // Deleted records stay visible just for the related-party list.
      const store::DeletedRecordsVisible shown;
      taxentry::F_ENTRA("VI", "VI");
      return;
    }
    case '8':
      return runComputation();
    default:
      return;
  }
}

}  // namespace

void runComputation() {
  // Set on each run, so the chain always uses these two screens.
  taxcalc::setRegimeScreens({taxentry::partnersForLiquidation, taxentry::F_SOCCOOPE});
  if (taxcalc::F_SOCAJUST()) taxcalc::F_SOCLIQUI();
}

void ENTRASOC() {
  shell::ShellState& s = shell::shellState();
  s.MMENSAJE.clear();
  store::settings().setText("MMEMLASER", "-");
  for (;;) {
    drawMenu();
    // "-" (F_OPCION false) leaves to the declaration menu.
    if (!shell::F_OPCION("1345678-")) return;
    const char option = s.MOPCION.front();
    // The option starts on a screen holding just the company line, with no leftover message.
    drawScreen();
    s.MMENSAJE.clear();
    shell::runGuarded([option] { runOption(option); });
  }
}

}  // namespace mx::app
