/*
 * Sounds the warning, replaces the message line with a notice that the option is unavailable and
 * waits for any key.
 */
#include "shell/not_available.h"

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/frames.h"
#include "shell/warning.h"

namespace mx::shell {
using namespace platform::literals;

void optionNotAvailable() {
  warningSignal();
  clearMessageLine();
  writeMessage("¡ Esta opción aún no está disponible ! Pulse una tecla . . ."_cp);
  platform::console().readKey();
}

}  // namespace mx::shell
