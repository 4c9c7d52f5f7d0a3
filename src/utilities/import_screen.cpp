// Option 4 of the maintenance menu: the new tax year started from last year's installation.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/table_error.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/in_use.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/table_message.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/maintenance.h"
#include "utilities/year_import.h"

namespace mx::util {
namespace fs = std::filesystem;
using namespace platform::literals;

namespace {
// Column where the warning texts start.
constexpr int kCol = 17;

// A message on the message line after the warning signal, held until a key is pressed.
void tell(std::string_view message, int signals = 1) {
  for (int i = 0; i < signals; ++i) shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(message);
  platform::console().readKey();
}

// The folder name typed at "¿ DIRECTORIO ?"; blank when the user gave none.
std::string askFolder() {
  shell::ShellState& s = shell::shellState();
  // Confirm mode is off only while this prompt runs, restored when confirmOff goes out of scope.
  const shell::ConfirmOff confirmOff;
  // The field is prefilled with the folder saved last time, cut or padded to 8 characters.
  std::string name = store::settings().text("MMEMDIRANT").substr(0, 8);
  name.resize(8, ' ');
  shell::warningSignal();
  s.MMENSAJE.clear();
  shell::clearMessageLine();
  platform::console().write(23, 4, "¿ DIRECTORIO ? [        ]  [        ] Salir"_cp);
  shell::F_GET(23, 20, shell::Var("MDIRANT", name), "@!");
  shell::runForm();
  const std::size_t first = name.find_first_not_of(' ');
  // Blanks are trimmed from both ends, so "  ABC   " gives "ABC" and an all-blank entry gives an
  // empty text.
  return first == std::string::npos ? std::string()
                                    : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Last year's settings over this year's, with the folder they came from; saved.
bool takeSettings(const fs::path& previous, const fs::path& folder, const std::string& name) {
  store::Settings& s = store::settings();
  s.load(platform::findNoCase(previous, "SOCMEMOR.MEM"));
  std::string dirant = name;
  dirant.resize(8, ' ');
  s.setText("MMEMDIRANT", dirant);
  const bool saved = s.save(platform::findNoCase(folder, "SOCMEMOR.MEM"));
  return syncMarkerFile(folder) && saved;
}
}  // namespace

void importPreviousYear() {
  auto& con = platform::console();
  platform::WorkAreas& areas = store::areas();
  con.restore(store::runState().MPANTAMENU);
  shell::F_CENTRA(3, 1, 78, " 3.4.- RECUPERAR DATOS DE 2018 ");
  int row = 8;
  for (std::string_view line :
       {"¡ ATENCION ! con esta opción se borrarán"_cp, "             todas las Declaraciones ya"_cp,
        "             introducidas de 2019 y se"_cp, "             añadirán los datos desde el"_cp,
        "             ejercicio de 2018."_cp, ""_cp, "IMPORTANTE : Indique el directorio donde"_cp,
        "             se encuentren los ficheros"_cp, "             de \"MERIDAX-18\"."_cp}) {
    con.write(row++, kCol, line);
  }
  const std::string name = askFolder();
  // A blank folder leaves without any message.
  if (name.empty()) {
    areas.unlockAll();
    return;
  }
  platform::Table& empre = *areas.slot(store::kSlotEmpre);
  const fs::path folder = empre.path().parent_path();
  const std::optional<fs::path> previous = previousYearFolder(folder, name);
  // Both a folder that cannot be found and one missing any of last year's files give the same
  // message, with two warning sounds.
  if (!previous || !previousYearComplete(*previous)) {
    areas.unlockAll();
    tell(std::string("¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\"_cp) + name + "!", 2);
    shell::clearMessageLine();
    return;
  }
  // Rows 14 to 17 are blanked so the list of tables replaces the second half of the warning.
  for (int r = 14; r <= 17; ++r) con.write(r, kCol, std::string(62, ' '));
  con.write(14, kCol, "IMPORTANTE : Los datos se recuperarán de"_cp);
  con.write(15, kCol, "             los ficheros de 2018 :");
  const char* ends[] = {" y", ",", "."};
  const int slots[] = {store::kSlotEmpre, store::kSlotDatos, store::kSlotCarac};
  // Rows 16 to 18 show EMPRE, DATOS and CARAC in that order; each name comes from the last table
  // entry of its slot.
  for (int i = 0; i < 3; ++i) {
    std::string table;
    for (const store::TableInfo& info : store::tableInfos())
      if (info.slot == slots[i]) table = std::string(info.table);
    con.write(16 + i, kCol, std::string(13, ' ') + "\"\\" + name + "\\" + table + "\"" + ends[i]);
  }
  if (!shell::messagePrompt("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"_cp, 19, "+-")) {
    areas.unlockAll();
    shell::clearMessageLine();
    return;
  }
  shell::clearMessageLine();
  // Every table is replaced: nobody else may have them open.
  if (!store::takeAlone(empre)) {
    tell("¡ OTROS USUARIOS EN EL PROGRAMA: SALGAN TODOS Y REPITA ! Pulse una tecla"_cp);
    shell::clearMessageLine();
    return;
  }
  con.write(23, 4, "PROCESANDO . . .");
  con.refresh();
  try {
    importTables(*previous, folder);
  } catch (const platform::TableError& e) {
    // EMPRE is marked in use again before the error is logged and its message shown.
    store::markInUse(empre);
    store::logTableError(e);
    tell(std::string("¡ "_cp) + store::tableErrorMessage(e) + " ! Pulse una tecla");
    shell::clearMessageLine();
    return;
  }
  // The tables are closed and opened again from the same folder, so the work areas hold the
  // imported files; openTables fills failure with the text to show.
  areas.closeAll();
  std::string failure;
  if (!store::openTables(areas, folder, failure)) {
    tell(std::string("¡ "_cp) + failure + " ! Pulse una tecla");
    shell::clearMessageLine();
    return;
  }
  // The settings are taken only once the tables are open again, and a failed save is reported
  // last, after the locks are let go and the tables flushed.
  const bool settingsSaved = takeSettings(*previous, folder, name);
  areas.select(store::kSlotEmpre);
  areas.unlockAll();
  store::flushWhenAsked(areas);
  shell::shellState().MMENSAJE.clear();
  if (!settingsSaved) tell("¡ No se puede grabar el fichero SOCMEMOR.MEM ! Pulse una tecla"_cp);
  shell::clearMessageLine();
}

}  // namespace mx::util
