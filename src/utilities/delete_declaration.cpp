// Option 2 of the maintenance menu: a declaration deleted, its company record and every
// section record of both section tables marked deleted.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "store/company_state.h"
#include "store/record_lock.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/maintenance.h"

namespace mx::util {
using namespace platform::literals;

namespace {
// Marks deleted every record of the section table whose key begins with the company's number.
void deleteSections(platform::Table& table, int number) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%3d", number);
  // The records are gathered first: a record marked deleted drops out of every move.
  std::vector<std::uint32_t> records;
  for (table.seek(prefix); !table.eof() && table.getNumber("EMPRESA") == number; table.skip())
    records.push_back(table.recno());
  for (const std::uint32_t recno : records) {
    table.go(recno);
    store::RECLOCK(table, 0);
    table.markDeleted();
    table.unlockRecord(recno);
  }
}
}  // namespace

void deleteDeclaration(platform::WorkAreas& areas, int number) {
  deleteSections(*areas.slot(store::kSlotCarac), number);
  deleteSections(*areas.slot(store::kSlotDatos), number);
  store::flushWhenAsked(areas);
  platform::Table& empre = *areas.slot(store::kSlotEmpre);
  if (empre.seek(static_cast<double>(number))) {
    store::RECLOCK(empre, 0);
    empre.markDeleted();
  }
  // The mark of the chooser's reservation cleared, the record lock and the company's byte let go.
  store::releaseReservation();
  areas.unlockAll();
  areas.select(store::kSlotEmpre);
}

void removeDeclaration(const CompanyChooser& choose) {
  auto& con = platform::console();
  shell::ShellState& s = shell::shellState();
  store::RunState& run = store::runState();
  shell::F_CENTRA(3, 1, 78, " 3.2.- ELIMINAR UNA DECLARACION ");
  run.MNUMERO = 0;
  run.MNOMBRE = std::string(35, ' ');
  run.MREGISLIS = 0;
  s.MMENSAJE = " ELIJA LA EMPRESA DE TRABAJO";
  const std::string chosen = choose();
  if (chosen == "-" || chosen == "+") {
    s.MMENSAJE.clear();
    run.MNUMERO = 0;
    return;
  }
  // The chooser's reservation is let go on every way out, an error included.
  store::ReservationGuard reservation;
  con.write(8, 17, "¡ ATENCION ! con esta opción se elimina"_cp);
  con.write(9, 17, "             del fichero la Declaración"_cp);
  con.write(10, 17, "             que especifique.");
  con.write(11, 17, std::string(13, ' '));
  con.write(12, 17, std::string(13, ' '));
  s.MMENSAJE.clear();
  const int number = run.MNUMERO;
  if (!shell::messagePrompt("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir "_cp, 19, "+-")) {
    store::releaseReservation();
    store::areas().unlockAll();
  } else {
    shell::clearMessageLine();
    con.write(23, 4, "PROCESANDO . . .");
    con.refresh();
    deleteDeclaration(store::areas(), number);
  }
  shell::clearMessageLine();
  shell::clearCompanyLine();
  run.MNUMERO = 0;
}

}  // namespace mx::util
