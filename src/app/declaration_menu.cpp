#include "app/declaration_menu.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "accountsentry/accounts_menu.h"
#include "accountsentry/closing.h"
#include "accountsentry/closing_states.h"
#include "accountsoutput/accounts_view.h"
#include "accountsoutput/deposit_xml.h"
#include "app/other_data_menu.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/guarded_option.h"
#include "shell/not_available.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "taxentry/balance_entry.h"
#include "taxentry/equity_entry.h"
#include "taxentry/final_data.h"
#include "taxentry/identification.h"
#include "taxentry/profit_entry.h"
#include "taxoutput/view_menu.h"

namespace mx::app {
using namespace platform::literals;

namespace {
constexpr int kOptionCol = 17;

// The empty main screen with the company line and the title of the declarations.
void drawScreen() {
  platform::console().restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
}

void drawMenu() {
  auto& con = platform::console();
  drawScreen();
  shell::F_CENTRA(3, 1, 78, " 1.- PREPARAR DECLARACIONES ");
  con.write(5, kOptionCol, "[1] Datos de Identificación"_cp);
  con.write(7, kOptionCol, "[2] Datos de Balance");
  con.write(9, kOptionCol, "[3] Datos de Pérdidas y Ganancias"_cp);
  con.write(11, kOptionCol, "[4] Datos de Estado de Cambios (Voluntario en I.S.)");
  con.write(13, kOptionCol, "[5] Otros datos I. Sociedades");
  con.write(15, kOptionCol, "[6] Otros datos Cuentas Anuales");
  con.write(17, kOptionCol, "[7] Acabar Declaraciones");
  con.write(19, kOptionCol, "[8] I. Sociedades: Visualizar/Internet");
  con.write(21, kOptionCol, "[9] Cuentas Anuales: Visualizar/Depósito Digital"_cp);
}

// The company record of the declaration in work, current in EMPRE.
platform::Table& companyRecord() {
  platform::WorkAreas& a = store::areas();
  a.select(store::kSlotEmpre);
  platform::Table& empre = a.current();
  empre.go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  return empre;
}

// A refused option: the warning signal, the message, and a key to go on.
void refuse(std::string_view message) {
  shell::warningSignal();
  platform::console().write(23, 4, message);
  platform::console().readKey();
}

void runOption(char option) {
  switch (option) {
    case '1':
      return taxentry::ENTRACAR();
    case '2':
      return taxentry::ENTRABAL();
    case '3':
      return taxentry::ENTRAPER();
    case '4':
      return taxentry::ENTRACAM();
    case '5':
      return ENTRASOC();
    case '6':
      return accountsentry::ENTRACUE();
    case '7':
      accountsentry::ACABAR([] { taxentry::F_PREPABAN(); });
      return;
    case '8':
      if (!accountsentry::taxReturnClosed(companyRecord().getText("ESTADO")))
        return refuse("¡ IMPUESTO DE SOCIEDADES INACABADO ! ... "_cp);
      return taxoutput::VISUASOC();
    case '9': {
      platform::Table& empre = companyRecord();
      if (!accountsentry::accountsClosed(empre.getText("CUENTA"), empre.getText("MEMORIA")))
        return refuse("¡ CUENTAS ANUALES INACABADAS ! ... "_cp);
      return accountsoutput::VISUACUE(accountsoutput::CUEN_XML);
    }
    default:
      break;
  }
  // The screens of the options are not part of the program yet.
  shell::optionNotAvailable();
}

// Leaving the menu: the reservation mark is cleared under the record's lock and every lock
// this program holds is let go, so another user can choose the company at once.
void release() {
  store::releaseReservation();
  store::areas().unlockAll();
}
}  // namespace

void F_SOCENTRA() {
  store::RunState& run = store::runState();
  shell::ShellState& s = shell::shellState();
  // The reservation of the company chosen, or of the one created below, is let go however
  // the menu ends: an error or any exception passing through included.
  store::ReservationGuard reservation;
  store::settings().setText("MMEMLASER", "-");
  // A company chosen comes with the chooser's note for the first prompt (or none); a new one
  // with the chooser's prompt text, which goes.
  if (run.MNUMERO == 999) {
    taxentry::ENTRACAR();
    s.MMENSAJE.clear();
    if (run.MNUMERO == 0) return;
  }
  for (;;) {
    store::areas().select(store::kSlotEmpre);
    drawMenu();
    if (!shell::F_OPCION("123456789-")) {
      release();
      return;
    }
    const char option = s.MOPCION.front();
    drawScreen();
    s.MMENSAJE.clear();
    shell::runGuarded([option] { runOption(option); });
  }
}

}  // namespace mx::app
