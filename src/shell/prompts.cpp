/*
 * Runs one-character prompts on the message line as a one-field form on row 23. F_MENU is the
 * field's validator, and the answer stays in shellState().MOPCION. F_SETMENU and F_ESCAPE are
 * hot-key actions that end such a form early.
 */
#include "shell/prompts.h"

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/state.h"
#include "shell/warning.h"

namespace mx::shell {
namespace key = platform::key;
using namespace platform::literals;

namespace {
// One character typed at the prompt ends the field, whatever the confirm setting.
bool runPrompt(std::string_view text, int col, std::string_view allowed) {
  auto& s = shellState();
  const ConfirmOff confirmOff;
  warningSignal();
  // The answer starts as one blank, so a previous prompt's answer is never returned.
  s.MOPCION = " ";
  clearMessageLine();
  writeMessage(text);
  F_GET(23, col, Var("MOPCION", s.MOPCION), "#", {},
        [&s, allowed] { return F_MENU(s.MOPCION, allowed); });
  runForm();
  return s.MOPCION != "-";
}
}  // namespace

bool F_MENU(std::string_view value, std::string_view allowed) {
  const std::size_t n = value.size();
  // `allowed` is cut into consecutive pieces of the value's length rather than searched. With
  // "AB12" and value "B1" the pieces are "AB" and "12", so the test fails. An empty value never
  // matches.
  for (std::size_t i = 0; n > 0 && i + n <= allowed.size(); i += n)
    if (allowed.substr(i, n) == value) return true;
  warningSignal();
  return false;
}

bool F_OPCION(std::string_view allowed) {
  return runPrompt(std::string("¿ OPCION ?   [ ]  [-] Salir"_cp) + shellState().MMENSAJE, 18,
                   allowed);
}

bool messagePrompt(std::string_view text, int col, std::string_view allowed) {
  return runPrompt(text, col, allowed);
}

bool F_CORRECTO(std::string_view allowed) {
  return runPrompt("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"_cp, 19, allowed);
}

void F_SETMENU(const std::string&) {
  const int k = lastKey();
  if (k == key::kPgDn || k == key::kPgUp) {
    warningSignal();
    return;
  }
  const Var* field = editingField();
  // With no field being edited, or for any key other than +, - and ., the form keeps running.
  if (!field || (k != '+' && k != '-' && k != '.')) return;
  if (field->isNumber())
    field->setNumber(k == '+' ? 999 : k == '-' ? -1 : 0);
  else if (field->isText())
    field->text() = std::string(1, static_cast<char>(k));
  killForm();
}

void F_ESCAPE(const std::string&) {
  auto& s = shellState();
  s.MPASA = "+";
  killForm();
  for (const int k :
       {int('+'), int('-'), int('.'), key::kPgDn, key::kPgUp, key::kHome, key::kEnd, key::kIns,
        key::kDel, key::kUp, key::kDown, key::kRight, key::kLeft, key::kEsc})
    removeKey(k);
  s.MOPCION = "-";
}

}  // namespace mx::shell
