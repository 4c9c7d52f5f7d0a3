// Option 1 of the maintenance menu: every index file written afresh and every reservation
// mark cleared.
#include <initializer_list>
#include <string_view>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "store/company_state.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/maintenance.h"

namespace mx::util {
using namespace platform::literals;

namespace {
// Every table entry of the slot has its index written again in that table's own folder from its
// key expression, so a slot with several entries gets several indexes.
void rebuild(platform::WorkAreas& areas, int slot) {
  for (const store::TableInfo& info : store::tableInfos()) {
    if (info.slot != slot) continue;
    platform::Table& table = *areas.slot(slot);
    table.buildIndex(platform::findNoCase(table.path().parent_path(), info.index),
                     info.keyExpression);
  }
}

// Every visible company loses its reservation mark.
void clearReservations(platform::Table& empre) {
  // When the whole table cannot be locked, each marked record is locked on its own. A record that
  // cannot be locked keeps its mark, and two blanks mean no mark.
  const bool whole = empre.lockTable();
  for (empre.goTop(); !empre.eof(); empre.skip()) {
    if (empre.getText("CARACTER") == "  ") continue;
    const std::uint32_t recno = empre.recno();
    if (whole) {
      empre.put("CARACTER", "  ");
    } else if (empre.lockRecord()) {
      empre.put("CARACTER", "  ");
      empre.unlockRecord(recno);
    }
  }
}
}  // namespace

void rebuildIndexes(platform::WorkAreas& areas) {
  rebuild(areas, store::kSlotTexto);
  platform::Table& empre = *areas.slot(store::kSlotEmpre);
  // Reservation marks are cleared on EMPRE before its own index is rebuilt. At the end EMPRE is
  // selected, all locks are let go and the tables are flushed.
  clearReservations(empre);
  rebuild(areas, store::kSlotEmpre);
  rebuild(areas, store::kSlotCarac);
  rebuild(areas, store::kSlotDatos);
  areas.select(store::kSlotEmpre);
  areas.unlockAll();
  store::flushWhenAsked(areas);
}

void restoreIndexes() {
  auto& con = platform::console();
  shell::F_CENTRA(3, 1, 78, " 3.1.- RESTAURAR INDICES ");
  int row = 8;
  for (std::string_view line :
       {"¡ ATENCION ! con esta opción se restauran"_cp,
        "             todos los ficheros Indice que"_cp,
        "             el programa necesita para un"_cp, "             correcto funcionamiento."_cp,
        ""_cp, "IMPORTANTE : esta opción es conveniente"_cp,
        "             realizarla siempre que se haya"_cp,
        "             salido del programa sin seguir"_cp,
        "             el orden de los menús."_cp}) {
    con.write(row++, 17, line);
  }
  // Declining the prompt leaves every index and mark as it was.
  if (!shell::messagePrompt("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"_cp, 19, "+-")) return;
  shell::clearMessageLine();
  con.write(23, 4, "PROCESANDO . . .");
  con.refresh();
  rebuildIndexes(store::areas());
  shell::clearMessageLine();
}

}  // namespace mx::util
