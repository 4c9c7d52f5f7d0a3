// Runs one menu option so that a table error it raises (a damaged file, a full disk, an
// index out of step with its table) is told to the user instead of ending the program.
#pragma once

#include <functional>

namespace mx::shell {

// Runs the option. On a table error the option's hot keys, open windows and record locks
// are let go (a reservation it took is let go by the option's own guard), the engine's
// detail is logged, the user's message is shown on the message line after the warning
// signal and a key is waited for; false is returned then, true otherwise.
bool runGuarded(const std::function<void()>& option);

}  // namespace mx::shell
