/*
 * Rings the console bell once for each BEL character in the MMEMAVISO setting.
 */
#include "shell/warning.h"

#include "platform/console.h"
#include "store/settings.h"

namespace mx::shell {

void warningSignal() {
  for (char c : store::settings().text("MMEMAVISO"))
    if (c == '\a') platform::console().bell();
}

}  // namespace mx::shell
