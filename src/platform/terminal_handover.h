// Handing the terminal to another program (the text viewer) for the time it runs: the
// terminal console registers how it gives the terminal back to its ordinary modes and how it
// takes it again (drawing the whole screen anew).
#pragma once

#include <functional>

namespace mx::platform {

struct TerminalHandover {
  std::function<void()> handOver;  // the other program may use the terminal now
  std::function<void()> takeBack;  // it ended: this program's modes and screen again
};

// Installed by the terminal console while it holds a terminal; an empty one removes it.
void setTerminalHandover(TerminalHandover handover);
// Whether a terminal is there for another program to use.
bool terminalAvailable();
// Runs `work` with the terminal handed over (just runs it when there is no terminal).
void withTerminalHandedOver(const std::function<void()>& work);

}  // namespace mx::platform
