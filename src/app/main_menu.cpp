/*
 * Runs the top menu: each pass redraws it, reads an answer with F_OPCION into MOPCION and runs the
 * chosen branch under shell::runGuarded. Declarations alternates the company chooser F_RENTA with
 * F_SOCENTRA. Listings and maintenance share one submenu loop. The menu is left only when the exit
 * is confirmed. Run state (MNUMERO, MNOMBRE, MREGISLIS) and shell state (MOPCION, MMENSAJE) carry
 * the chosen company and prompts between these calls.
 */
#include "app/main_menu.h"

#include <functional>
#include <string>
#include <string_view>

#include "app/declaration_menu.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "register/company_chooser.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/guarded_option.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/title_screen.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/listings.h"
#include "utilities/maintenance.h"

namespace mx::app {
using namespace platform::literals;

namespace {
constexpr int kOptionCol = 17;

// The empty main screen with a title and up to four options on rows 8, 10, 12 and 14.
void drawMenu(std::string_view title, std::initializer_list<std::string_view> options) {
  auto& con = platform::console();
  con.restore(store::runState().MPANTAMENU);
  shell::F_CENTRA(3, 1, 78, title);
  // Each option goes two rows below the last: 8, 10, 12, 14.
  int row = 8;
  for (std::string_view option : options) {
    con.write(row, kOptionCol, option);
    row += 2;
  }
}

// [1]: the company chooser, then the declaration menu of the company chosen or created, until
// the chooser is left with "-".
void declarations() {
  store::RunState& run = store::runState();
  shell::ShellState& shell = shell::shellState();
  // Cleared once on entry; the chooser and F_SOCENTRA set it from then on.
  run.MNUMERO = 0;
  for (;;) {
    // Each pass resets the chooser's inputs: answer "1", a blank 35-character name, no record, and
    // the "(+) Alta " note.
    shell.MOPCION = "1";
    run.MNOMBRE = std::string(35, ' ');
    run.MREGISLIS = 0;
    shell.MMENSAJE = "(+) Alta ";
    platform::console().restore(run.MPANTAMENU);
    shell::F_CENTRA(3, 1, 78, " 1.- PREPARAR DECLARACIONES ");
    // Only "-" ends the loop; any other answer opens the declaration menu of the company in run
    // state.
    if (reg::F_RENTA() == "-") return;
    app::F_SOCENTRA();
  }
}

// [2] and [3]: a submenu of four options; each runs until "-" answers its prompt.
void submenu(std::string_view title, std::initializer_list<std::string_view> options,
             const std::function<void()>& run) {
  for (;;) {
    shell::shellState().MMENSAJE.clear();
    drawMenu(title, options);
    // "-" (F_OPCION false) returns to the main menu; 1 to 4 run the handler and the submenu is
    // redrawn.
    if (!shell::F_OPCION("1234-")) return;
    platform::console().restore(store::runState().MPANTAMENU);
    run();
  }
}

void listings() {
  // EMPRE is made the current work area before the listings run.
  store::areas().select(store::kSlotEmpre);
  submenu(" 2.- LISTADOS INFORMATIVOS ",
          {"[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
           "[3] De Declaraciones Impresas", "[4] Total de Declarantes"},
          util::ENTRALIS);
}

void maintenance() {
  submenu(" 3.- MANTENIMIENTO DE FICHEROS "_cp,
          {"[1] Restaurar Indices"_cp, "[2] Eliminar una Declaración"_cp, "[3] Configuraciones"_cp,
           "[4] Traspaso desde 2018"_cp},
          [] { util::ENTRAMAN(reg::F_RENTA); });
}

// "¿ SEGURO ?" over the title screen; true when the user confirms leaving.
bool confirmExit() {
  auto& con = platform::console();
  shell::ShellState& shell = shell::shellState();
  const shell::ConfirmOff confirmOff;
  shell::TITULSOC();
  shell::useTitleColor();
  shell::drawTitleBand();
  shell::drawMessageBox();
  shell::drawOuterFrame();
  shell::useNormalColor();
  shell::F_CENTRA(3, 1, 78, " SALIR DEL PROGRAMA ");
  shell::warningSignal();
  // The field starts blank; only "+" leaves, and "-" returns false.
  shell.MOPCION = " ";
  con.write(23, 4, "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"_cp);
  // The answer is bound to MOPCION and checked by F_MENU against "+-"; runForm then reads it.
  shell::F_GET(23, 19, shell::Var("MOPCION", shell.MOPCION), "#", {},
               [&shell] { return shell::F_MENU(shell.MOPCION, "+-"); });
  shell::runForm();
  return shell.MOPCION == "+";
}
}  // namespace

void mainMenu() {
  for (;;) {
    drawMenu(" MENU DE MERIDAX-19 ", {"[1] Preparar Declaraciones", "[2] Listados Informativos",
                                      "[3] Mantenimiento de Ficheros"});
    const bool stay = shell::F_OPCION("123-");
    const std::string answer = shell::shellState().MOPCION;
    if (answer == "1") {
      shell::runGuarded(declarations);
    } else if (answer == "2") {
      shell::runGuarded(listings);
    } else if (answer == "3") {
      shell::runGuarded(maintenance);
    } else if (!stay && confirmExit()) {
      return;
    }
  }
}

}  // namespace mx::app
