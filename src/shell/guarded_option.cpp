#include "shell/guarded_option.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table_error.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/settings.h"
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
    setConfirm(store::settings().on("MMEMCONFIR"));
    shellState().A_VENTANA.clear();
    shellState().A_MARCO.clear();
    store::areas().unlockAll();
    warningSignal();
    clearMessageLine();
    // The message line holds 74 characters from column 4: the file's complaint is cut to fit.
    const std::string_view tail = " ! Pulse una tecla";
    const std::string head("¡ ERROR: "_cp);
    std::string what = platform::toCp850(e.what());
    what.resize(std::min(what.size(), 74 - head.size() - tail.size()));
    writeMessage(head + what + std::string(tail));
    platform::console().readKey();
    return false;
  }
}

}  // namespace mx::shell
