/*
 * Runs the menu of the other data of the annual accounts: each pass redraws the saved menu screen
 * and the company line and asks for 1 to 4 or "-". The chosen option then runs inside
 * shell::runGuarded. Before the loop the MMEMLASER setting is set to "-" and the message line is
 * cleared. notesChanged is the step the certificate's save calls afterwards.
 */
#include "accountsentry/accounts_menu.h"

#include <filesystem>

#include "accountsentry/certificate.h"
#include "accountsentry/management_report.h"
#include "accountsentry/notes_tables.h"
#include "accountsentry/presenter.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/guarded_option.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/work_areas.h"

namespace mx::accountsentry {
using namespace platform::literals;

namespace {
constexpr int kOptionCol = 17;

void drawScreen() {
  platform::console().restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
}

void drawMenu() {
  auto& con = platform::console();
  drawScreen();
  shell::F_CENTRA(3, 1, 78, " 1.6.- OTROS DATOS CUENTAS ANUALES ");
  con.write(8, kOptionCol, "[1] Memoria Anual : Cuadros normalizados");
  con.write(10, kOptionCol, "[2] Informe de Gestión"_cp);
  con.write(12, kOptionCol, "[3] Certificación Junta"_cp);
  con.write(14, kOptionCol, "[4] Datos Presentante para Instancia de Cuentas");
}

void runOption(char option) {
  if (option == '1') return notesTables();
  if (option == '2') return managementReport();
  if (option == '3') return boardCertificate();
  // Only option 4 reaches this line. It gets the path of SOCMEMOR.MEM as findNoCase gives it for
  // the current folder.
  presenterData(platform::findNoCase(std::filesystem::current_path(), "SOCMEMOR.MEM"));
}
}  // namespace

void notesChanged() {
  platform::WorkAreas& areas = store::areas();
  store::setCompanyState(areas["EMPRE"], store::runState().MNUMERO, "MEMORIA", "  ");
  store::flushWhenAsked(areas);
}

void ENTRACUE() {
  shell::ShellState& s = shell::shellState();
  store::settings().setText("MMEMLASER", "-");
  s.MMENSAJE.clear();
  for (;;) {
    drawMenu();
    if (!shell::F_OPCION("1234-")) return;
    const char option = s.MOPCION.front();
    // The menu text is wiped and the message cleared before the option runs, so no earlier warning
    // shows over its screen.
    drawScreen();
    s.MMENSAJE.clear();
    shell::runGuarded([option] { runOption(option); });
  }
}

}  // namespace mx::accountsentry
