#include "shell/soc.h"

#include <filesystem>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table_error.h"
#include "platform/termination.h"
#include "shell/frames.h"
#include "shell/main_menu.h"
#include "shell/run_state.h"
#include "shell/startup.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/record_lock.h"
#include "store/work_areas.h"

namespace mx::shell {
using namespace platform::literals;

namespace {
// How long the record lock of the company in work is tried for when the program ends half-way.
constexpr double kReleaseLockSeconds = 2;

// The program ends half-way (a signal, the terminal lost), the save in hand done: the company
// in work is let go as leaving its declaration menu would, every lock is let go and the tables
// are closed. No key can be read any more, so lock waits only sleep.
void endHalfWay() {
  store::setLockWaitHook({});
  const RunState& run = runState();
  try {
    if (run.MREGISLIS > 0 && run.MNUMERO > 0 && run.MNUMERO < 999)
      store::releaseReservation(store::areas(), static_cast<std::uint32_t>(run.MREGISLIS),
                                static_cast<int>(run.MNUMERO), kReleaseLockSeconds);
  } catch (const platform::TableError&) {
    // A table that fails now cannot be mended on the way out; the others are closed all the same.
  }
  try {
    store::areas().unlockAll();
    store::areas().closeAll();
  } catch (const platform::TableError&) {
  }
}
}  // namespace

int SOC() {
  try {
    if (!startUp(std::filesystem::current_path())) {
      store::areas().closeAll();
      return 1;
    }
    mainMenu();
    warningSignal();
    clearMessageLine();
    platform::console().write(23, 4, "Salida de MERIDAX-19. Gracias por su utilización"_cp);
    platform::console().refresh();
    store::areas().closeAll();
    return 0;
  } catch (const platform::Terminated&) {
    endHalfWay();
    throw;
  }
}

}  // namespace mx::shell
