/*
 * Runs a menu option inside a try block. When the option throws a table error, it undoes what the
 * option left behind, tells the user and returns false. Any other exception passes through.
 */
#include "shell/guarded_option.h"

#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table_error.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/settings.h"
#include "store/table_message.h"
#include "store/work_areas.h"

namespace mx::shell {
using namespace platform::literals;

bool runGuarded(const std::function<void()>& option) {
  try {
    option();
    return true;
  } catch (const platform::TableError& e) {
    // The option stopped half-way: nothing it installed or held may outlive it.
    resetForms();
    // Confirmation is set back from the MMEMCONFIR setting, whatever state the interrupted option
    // left it in.
    setConfirm(store::settings().on("MMEMCONFIR"));
    shellState().A_VENTANA.clear();
    shellState().A_MARCO.clear();
    store::areas().unlockAll();
    store::logTableError(e);
    warningSignal();
    clearMessageLine();
    writeMessage(std::string("¡ "_cp) + store::tableErrorMessage(e) + " ! Pulse una tecla");
    platform::console().readKey();
    return false;
  }
}

}  // namespace mx::shell
