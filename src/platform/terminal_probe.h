// Whether the terminal named by TERM can show the program: its description exists and it can
// place the cursor. Asked before curses takes the terminal over.
#pragma once

namespace mx::platform {

bool terminalUsable();

}  // namespace mx::platform
