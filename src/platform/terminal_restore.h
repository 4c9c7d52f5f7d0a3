// Gives the terminal back to the shell when the program crashes (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL): only async-signal-safe steps (prepared escape sequences and the saved tty
// modes), then the signal is raised again with its default action.
#pragma once

#include <termios.h>

#include <string>

namespace mx::platform {

// `sequence`: bytes that put the screen back (attributes, cursor, keypad, main screen);
// `modes`: the tty modes from before the program took the terminal.
void installTerminalRestore(const std::string& sequence, const termios& modes);
// Normal exit: the handlers are removed and the previous ones put back.
void removeTerminalRestore();

}  // namespace mx::platform
