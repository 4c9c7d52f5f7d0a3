#include "app/soc.h"

#include <filesystem>

#include "app/main_menu.h"
#include "app/startup.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table_error.h"
#include "platform/termination.h"
#include "shell/frames.h"
#include "shell/warning.h"
#include "store/record_lock.h"
#include "store/reservation.h"
#include "store/work_areas.h"

namespace mx::app {
using namespace platform::literals;

namespace {
// The program ends half-way (a signal, the terminal lost), the save in hand done: the company
// in work is let go as leaving its declaration menu would (when no guard on the way up did it
// already), every lock is let go and the tables are closed. No key can be read any more, so
// lock waits only sleep.
void endHalfWay() {
  store::setLockWaitHook({});
  store::releaseReservationQuietly();
  try {
    store::areas().unlockAll();
    store::areas().closeAll();
  } catch (const platform::TableError&) {
    // A table that fails now cannot be mended on the way out; the others are closed all the same.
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
    shell::warningSignal();
    shell::clearMessageLine();
    platform::console().write(23, 4, "Salida de MERIDAX-19. Gracias por su utilización"_cp);
    platform::console().refresh();
    store::areas().closeAll();
    return 0;
  } catch (const platform::Terminated&) {
    endHalfWay();
    throw;
  }
}

}  // namespace mx::app
