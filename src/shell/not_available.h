// What a menu option whose screens are not part of the program yet does: it says so on the
// message line and waits for a key.
#pragma once

namespace mx::shell {

void optionNotAvailable();

}  // namespace mx::shell
