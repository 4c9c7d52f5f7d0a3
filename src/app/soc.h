// The program's entry routine: start-up, title screen, main menu and exit.
#pragma once

namespace mx::app {

// Runs the program in the current folder; returns the process exit status. When the program is
// asked to end half-way (platform::Terminated), the company in work is let go, the locks
// released and the tables closed before the exception goes on to the caller.
int SOC();

}  // namespace mx::app
