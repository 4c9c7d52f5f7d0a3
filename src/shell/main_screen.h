// The empty main screen every menu starts from, and the cursor shape of the settings: built
// at start-up and again when the configuration changes colours or cursor.
#pragma once

#include "platform/console.h"

namespace mx::shell {

// Clears the screen, draws the title band, message box and outer frame in the colours in use
// and keeps the image as MPANTAMENU.
void buildMainScreen();
// Shapes 1 to 4; anything else (even a NaN) gives the underline.
platform::CursorShape cursorShape(double setting);

}  // namespace mx::shell
