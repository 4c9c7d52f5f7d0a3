#include "register/company_chooser.h"

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "register/company_search.h"
#include "shell/company_line.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/load_declaration.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::reg {
using namespace platform::literals;

namespace {
constexpr int kLeave = -1, kSearch = 0, kNew = 999;
constexpr char kQuickKeys[] = {'+', '-', '.'};

enum class Choice { Missing, Reserved, Taken, TakenOver };

// Shown with the declaration menu's first prompt when the company was left reserved by a
// copy of the program that is gone.
constexpr std::string_view kTakenOverNote = "  Reserva de una sesión interrumpida liberada"_cp;

// Seeks the company and takes its reservation: one lock attempt without waiting; a record
// locked by another user, or marked "R " by a copy that still runs, is reserved; a mark left
// by a copy that is gone is taken over. The record stays locked.
Choice reserve(int number) {
  platform::WorkAreas& a = store::areas();
  a.select(store::kSlotEmpre);
  platform::Table& empre = a.current();
  if (!empre.seek(static_cast<double>(number))) return Choice::Missing;
  if (!empre.lockRecord()) return Choice::Reserved;
  const bool marked = empre.getText("CARACTER") == "R ";
  if (marked && !store::reservationAbandoned(empre)) {
    empre.unlockRecord(empre.recno());
    return Choice::Reserved;
  }
  store::reserveCurrent(empre);
  store::RunState& run = store::runState();
  run.MREGISLIS = empre.recno();
  run.MNOMBRE = empre.getText("NOMBRE");
  run.MPERINI = empre.getDate("PERINI");
  run.MPERFIN = empre.getDate("PERFIN");
  return marked ? Choice::TakenOver : Choice::Taken;
}

// The number prompt of the chooser; the answer stays in MNUMERO (-1, 0 and 999 for the quick
// answers "-", "." and "+").
void askNumber() {
  shell::ShellState& s = shell::shellState();
  store::RunState& run = store::runState();
  const shell::ConfirmOff confirmOff;
  for (const char k : kQuickKeys) shell::installKey(k, shell::F_SETMENU);
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(std::string("¿ EMPRESA ?       (.) Buscar / (-) Salir / "_cp) + s.MMENSAJE);
  shell::F_GET(23, 17, shell::Var("MNUMERO", run.MNUMERO), "999", {},
               [&run] { return run.MNUMERO > 0 && run.MNUMERO < kNew; });
  shell::runForm();
  for (const char k : kQuickKeys) shell::removeKey(k);
}
}  // namespace

std::string F_RENTA() {
  shell::ShellState& s = shell::shellState();
  store::RunState& run = store::runState();
  run.MNOMBRE = std::string(35, ' ');
  // A company reserved here and not handed on loaded is let go, whatever ends the chooser.
  store::ReservationGuard reservation;
  bool searchOpen = false;
  for (;;) {
    askNumber();
    if (searchOpen) shell::F_CIERCUAD();
    searchOpen = false;
    shell::clearMessageLine();

    const bool offersNew = s.MMENSAJE.starts_with("(+)");
    const int number = run.MNUMERO;
    if (number == kLeave) {
      shell::clearCompanyLine();
      run.MNUMERO = 0;
      s.MMENSAJE.clear();
      return "-";
    }
    if (number == kSearch) {
      const std::size_t windows = s.A_VENTANA.size();
      F_LOCA("EMPRESAS");
      searchOpen = s.A_VENTANA.size() > windows;
      s.MMENSAJE = offersNew ? "(+) Alta " : "ELIJA DECLARACION";
      continue;
    }
    if (number == kNew) return "+";
    const Choice choice = reserve(number);
    switch (choice) {
      case Choice::Missing:
        s.MMENSAJE = offersNew ? "(+) Alta  ¡ NO EXISTE !"_cp : " ¡ NO EXISTE !"_cp;
        continue;
      case Choice::Reserved:
        s.MMENSAJE = offersNew ? "(+) Alta  ¡ RESERVADA !"_cp : " ¡ EMPRESA RESERVADA !"_cp;
        continue;
      case Choice::Taken:
      case Choice::TakenOver:
        break;
    }
    shell::drawCompanyLine();
    s.MMENSAJE = choice == Choice::TakenOver ? std::string(kTakenOverNote) : std::string();
    store::F_DATOSINI(number);
    reservation.keep();
    return s.MOPCION;
  }
}

}  // namespace mx::reg
