// Switching between the colour settings of the screens. With colour off every call keeps the
// console's monochrome colours, so screens call these unconditionally.
#pragma once

#include <cstdint>

namespace mx::shell {

// Colour on or off for the run (the colour setting "+"); a console without colour keeps it
// off. Sets the normal colours, or the monochrome ones.
void setColorMode(bool on);
void useNormalColor();
void useTitleColor();
void useTitleScreenColor();
// Attributes of input fields in the colour setting in use.
std::uint8_t editFieldAttr();
std::uint8_t otherFieldAttr();

}  // namespace mx::shell
