// meridax19: the program entry; takes over the terminal and runs SOC() on it.
#include <cstdio>

#include "platform/terminal_console.h"
#include "shell/soc.h"

int main() {
  auto terminal = mx::platform::TerminalConsole::open();
  if (!terminal) {
    std::fputs("meridax19: hace falta un terminal de texto (revise la variable TERM).\n", stderr);
    return 1;
  }
  mx::platform::setConsole(terminal.get());
  const int status = mx::shell::SOC();
  mx::platform::setConsole(nullptr);
  return status;
}
