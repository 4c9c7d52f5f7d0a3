// The form engine: input fields placed on the screen and bound to variables, run together as
// one form; hot-key actions that take over a key while forms run; the confirm mode.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/var.h"

namespace mx::shell {

using Condition = std::function<bool()>;
// A hot-key action; it receives the name of the variable being edited.
using KeyAction = std::function<void(const std::string& var)>;

// Adds a field to the form being built and shows it at once. `when` runs as the cursor is
// about to enter (false skips the field); `valid` runs as it leaves (false keeps it there).
void F_GET(int row, int col, Var var, std::string_view picture = {}, Condition when = {},
           Condition valid = {});
// Runs the form built so far: the user edits its fields in order until the form ends (the
// last field left forwards, PgDn or PgUp after the check, or a kill). Forms nest: a hot-key
// action may build and run a form of its own.
void runForm();
// Drops the form being built without running it; its fields stay on the screen as shown.
void discardForm();
// From a hot-key action: ends the innermost running form at once, without the current
// field's check.
void killForm();

// The field being edited by the innermost running form (nullptr when none) and its name.
const Var* editingField();
std::string editingVar();
int lastKey();
// Whether the last form run changed the value of a field.
bool updated();

void installKey(int key, KeyAction action);
void removeKey(int key);
bool keyInstalled(int key);

// Confirm mode on: typing the last position of a field does not leave it, Enter is needed.
void setConfirm(bool on);
bool confirmMode();
// Confirm mode off while it lives (the one-character prompts end as soon as a key is typed),
// back to what it was on every way out.
class ConfirmOff {
 public:
  ConfirmOff() : before_(confirmMode()) { setConfirm(false); }
  ~ConfirmOff() { setConfirm(before_); }
  ConfirmOff(const ConfirmOff&) = delete;
  ConfirmOff& operator=(const ConfirmOff&) = delete;

 private:
  bool before_;
};

// Esc on: Esc ends the form at once, the field being edited neither stored nor checked (a few
// pop-up windows use it). Off, as the program runs: Esc does nothing unless it has an action.
void setEscape(bool on);
bool escapeMode();

// Back to the start-up state: no form, no hot keys, confirm and Esc modes off.
void resetForms();

}  // namespace mx::shell
