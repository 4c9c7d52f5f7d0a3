/*
 * Loads the terminal description for standard output, asks it for its cursor-placing string and
 * frees the description again before curses starts.
 */
#include "platform/terminal_probe.h"

#include <unistd.h>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace mx::platform {

bool terminalUsable() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  const char* cup = tigetstr("cup");
  // A null result means the capability is absent, and (char*)-1 means cup is not a string
  // capability.
  const bool usable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return usable;
}

}  // namespace mx::platform
