// The one-character prompts of the message line: the option prompt of every menu, the closing
// prompt of entry screens, their membership test, and the hot-key actions that answer a
// prompt at once or abandon an entry screen.
#pragma once

#include <string>
#include <string_view>

namespace mx::shell {

// True when the value equals one of the pieces of its own length that `allowed` is read in;
// otherwise sounds the warning signal and returns false.
bool F_MENU(std::string_view value, std::string_view allowed);
// "¿ OPCION ?" with the allowed answers; the answer stays in MOPCION; false for "-".
bool F_OPCION(std::string_view allowed);
// A one-character prompt of the screen's own text on the message line, answered at `col` of
// row 23 with one of the allowed answers; the answer stays in MOPCION; false for "-".
bool messagePrompt(std::string_view text, int col, std::string_view allowed);
// "¿ CORRECTO ?" with the allowed answers (" +-"); the answer stays in MOPCION; false for "-".
bool F_CORRECTO(std::string_view allowed);
// Quick answers: "+", "-" and "." set the field's variable (999, -1, 0 for numbers; the key
// itself for texts) and end the form; PgDn and PgUp only sound the warning signal.
void F_SETMENU(const std::string& var);
// Esc on entry screens: the remaining groups are only shown, the form ends, the navigation and
// answer keys lose their actions and MOPCION becomes "-".
void F_ESCAPE(const std::string& var);

}  // namespace mx::shell
