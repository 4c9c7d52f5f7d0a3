// The program's entry routine: start-up, title screen, main menu and exit.
#pragma once

namespace mx::shell {

// Runs the program in the current folder; returns the process exit status.
int SOC();

}  // namespace mx::shell
