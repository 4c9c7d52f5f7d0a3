// The warning signal sounded before every prompt and error message: the bell when the sound
// setting holds CHR(7), nothing when it is empty.
#pragma once

namespace mx::shell {

void warningSignal();

}  // namespace mx::shell
