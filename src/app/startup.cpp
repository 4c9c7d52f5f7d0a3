#include "app/startup.h"

#include <string>
#include <vector>

#include "app/run_settings.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/main_screen.h"
#include "shell/program_state.h"
#include "shell/state.h"
#include "shell/title_screen.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::app {
using namespace platform::literals;

namespace {
// A message of the start-up on the message line, held until a key is pressed.
void showAndWait(const std::string& message) {
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(message + " Pulse una tecla");
  platform::console().readKey();
}

}  // namespace

bool startUp(const std::filesystem::path& folder) {
  auto& con = platform::console();
  auto& settings = store::settings();

  // No form pending, no hot keys (Esc ends no form by itself), no table open, deleted records
  // hidden from every read, a key pressed while waiting for a lock ends that wait.
  shell::resetProgramState();
  con.setAttr(platform::color::kMonochrome);
  con.clear();

  const std::vector<std::string> messages = loadRunSettings(folder);

  shell::setConfirm(settings.on("MMEMCONFIR"));
  if (!con.hasColor()) settings.setText("MMEMCOLOR", "-");
  shell::setColorMode(settings.on("MMEMCOLOR"));

  shell::drawMessageBox();
  shell::drawOuterFrame();
  shell::TITULSOC();
  for (const std::string& message : messages) showAndWait(message);

  shell::clearMessageLine();
  con.write(23, 4, "PROCESANDO . . .");
  con.refresh();
  std::string failure;
  if (!store::openTables(store::areas(), folder, failure)) {
    showAndWait(std::string("¡ "_cp) + failure + " !");
    return false;
  }

  store::RunState& run = store::runState();
  run.MLONG = settings.number("MMEMPAGINA");
  run.MCURSOR = settings.number("MMEMCURSOR");

  shell::warningSignal();
  shell::clearMessageLine();
  con.write(23, 4, "Pulse cualquier tecla para continuar . . .");
  con.setCursorShape(shell::cursorShape(run.MCURSOR));
  con.readKey();

  shell::buildMainScreen();
  return true;
}

}  // namespace mx::app
