#include "shell/soc.h"

#include <filesystem>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/frames.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "shell/warning.h"
#include "store/work_areas.h"

namespace mx::shell {
using namespace platform::literals;

int SOC() {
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
}

}  // namespace mx::shell
