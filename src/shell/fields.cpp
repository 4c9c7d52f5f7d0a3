/*
 * Screen-field helpers over the form engine and the message line: help text that always allows
 * entry, a check that removes named hot keys, and two actions that save the key before killing the
 * form or pushing Enter.
 */
#include "shell/fields.h"

#include <string>

#include "platform/console.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/state.h"

namespace mx::shell {

bool F_WHEN(int kind, std::string_view text) {
  clearMessageLine();
  if (kind == 1) writeMessage(text);
  if (kind == 3) writeMessage("Dato obligatorio" + std::string(text));
  return true;
}

bool F_NADA(std::string_view text) {
  for (const char k : {'.', '+', '-'})
    if (text.find(std::string{'[', k, ']'}) != std::string_view::npos) removeKey(k);
  return true;
}

void F_SETVALID(const std::string&) {
  shellState().M_ULTIMA_T = lastKey();
  killForm();
}

void F_SETKEY(const std::string&) {
  shellState().M_ULTIMA_T = lastKey();
  platform::console().pushKey(platform::key::kEnter);
}

}  // namespace mx::shell
