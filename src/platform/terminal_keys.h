// Turns what the wide curses library reads (a character or a function-key code) into the
// program's keys: code-page-850 bytes for printable keys, key::k... for the others.
#pragma once

#include <cstdint>
#include <optional>

namespace mx::platform {

// `functionKey`: curses returned a key code (KEY_CODE_YES) rather than a character.
// Nothing for keys the program does not use and for letters code page 850 lacks.
std::optional<int> decodeTerminalKey(bool functionKey, std::uint32_t code);

}  // namespace mx::platform
