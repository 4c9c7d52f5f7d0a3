#include "shell/main_menu.h"

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/guarded_option.h"
#include "shell/not_available.h"
#include "shell/prompts.h"
#include "shell/run_state.h"
#include "shell/state.h"
#include "shell/title_screen.h"
#include "shell/warning.h"
#include "store/company_chooser.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "taxentry/declaration_menu.h"

namespace mx::shell {
using namespace platform::literals;

namespace {
constexpr int kOptionCol = 17;

// The empty main screen with a title and up to four options on rows 8, 10, 12 and 14.
void drawMenu(std::string_view title, std::initializer_list<std::string_view> options) {
  auto& con = platform::console();
  con.restore(runState().MPANTAMENU);
  F_CENTRA(3, 1, 78, title);
  int row = 8;
  for (std::string_view option : options) {
    con.write(row, kOptionCol, option);
    row += 2;
  }
}

// [1]: the company chooser, then the declaration menu of the company chosen or created, until
// the chooser is left with "-".
void declarations() {
  RunState& run = runState();
  ShellState& shell = shellState();
  run.MNUMERO = 0;
  for (;;) {
    shell.MOPCION = "1";
    run.MNOMBRE = std::string(35, ' ');
    run.MREGISLIS = 0;
    shell.MMENSAJE = "(+) Alta ";
    platform::console().restore(run.MPANTAMENU);
    F_CENTRA(3, 1, 78, " 1.- PREPARAR DECLARACIONES ");
    if (store::F_RENTA() == "-") return;
    taxentry::F_SOCENTRA();
  }
}

// [2] and [3]: a submenu of four options; each runs until "-" answers its prompt.
void submenu(std::string_view title, std::initializer_list<std::string_view> options) {
  for (;;) {
    shellState().MMENSAJE.clear();
    drawMenu(title, options);
    if (!F_OPCION("1234-")) return;
    platform::console().restore(runState().MPANTAMENU);
    optionNotAvailable();  // the listings and the file maintenance come in later versions
  }
}

void listings() {
  store::areas().select(store::kSlotEmpre);
  submenu(" 2.- LISTADOS INFORMATIVOS ",
          {"[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
           "[3] De Declaraciones Impresas", "[4] Total de Declarantes"});
}

void maintenance() {
  submenu(" 3.- MANTENIMIENTO DE FICHEROS "_cp,
          {"[1] Restaurar Indices"_cp, "[2] Eliminar una Declaración"_cp, "[3] Configuraciones"_cp,
           "[4] Traspaso desde 2018"_cp});
}

// "¿ SEGURO ?" over the title screen; true when the user confirms leaving.
bool confirmExit() {
  auto& con = platform::console();
  ShellState& shell = shellState();
  const ConfirmOff confirmOff;
  TITULSOC();
  useTitleColor();
  drawTitleBand();
  drawMessageBox();
  drawOuterFrame();
  useNormalColor();
  F_CENTRA(3, 1, 78, " SALIR DEL PROGRAMA ");
  warningSignal();
  shell.MOPCION = " ";
  con.write(23, 4, "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"_cp);
  F_GET(23, 19, Var("MOPCION", shell.MOPCION), "#", {},
        [&shell] { return F_MENU(shell.MOPCION, "+-"); });
  runForm();
  return shell.MOPCION == "+";
}
}  // namespace

void mainMenu() {
  for (;;) {
    drawMenu(" MENU DE MERIDAX-19 ", {"[1] Preparar Declaraciones", "[2] Listados Informativos",
                                      "[3] Mantenimiento de Ficheros"});
    const bool stay = F_OPCION("123-");
    const std::string answer = shellState().MOPCION;
    if (answer == "1") {
      runGuarded(declarations);
    } else if (answer == "2") {
      runGuarded(listings);
    } else if (answer == "3") {
      runGuarded(maintenance);
    } else if (!stay && confirmExit()) {
      return;
    }
  }
}

}  // namespace mx::shell
