// Helpers of entry-screen fields: the help text of a pre-condition, the check that always
// passes, and the hot-key actions that end a form or leave a field remembering the key.
#pragma once

#include <string>
#include <string_view>

namespace mx::shell {

// Pre-condition writing a help text on the message line (kind 0: clear only; 1: the text;
// 3: "Dato obligatorio" and the text); always allows entry.
bool F_WHEN(int kind, std::string_view text);
// Check that always passes; a text naming "[.]", "[+]" or "[-]" removes that key's action.
bool F_NADA(std::string_view text);
// Hot-key action: remembers the key in M_ULTIMA_T and ends the form.
void F_SETVALID(const std::string& var);
// Hot-key action: remembers the key in M_ULTIMA_T and leaves the field as Enter would.
void F_SETKEY(const std::string& var);

}  // namespace mx::shell
