// meridax19: the program entry; takes over the terminal and runs SOC() on it.
#include <csignal>
#include <cstdio>

#include "app/soc.h"
#include "platform/terminal_console.h"
#include "platform/termination.h"

int main() {
  auto terminal = mx::platform::TerminalConsole::open();
  if (!terminal) {
    std::fputs("meridax19: hace falta un terminal de texto (revise la variable TERM).\n", stderr);
    return 1;
  }
  mx::platform::setConsole(terminal.get());
  int status = 1;
  int signal = 0;
  try {
    status = mx::app::SOC();
  } catch (const mx::platform::Terminated& end) {
    signal = end.signal();  // the company in work is let go and the tables closed by now
  }
  mx::platform::setConsole(nullptr);
  terminal.reset();  // the terminal goes back to the shell
  // Ended by a signal: the shell is told so, as if the signal had ended the program (SIGQUIT
  // without its core dump). A terminal lost ends with status 1.
  if (signal == SIGQUIT) return 128 + signal;
  if (signal > 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
  }
  return status;
}
