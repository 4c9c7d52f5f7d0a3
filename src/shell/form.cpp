/*
 * Keeps a single global engine holding the fields F_GET is building, a stack of running forms, the
 * hot-key table and the confirm and Esc modes. runForm moves the built fields into a RunningForm
 * on that stack and walks them with FieldRun. FieldRun reads keys: installed hot keys come before
 * navigation, and navigation comes before editing. Leaving a field stores the editor's buffer into
 * its variable and runs its check. Because a hot-key action may build and run a form of its own,
 * killForm and editingField act on the innermost form, and the ending form's updated flag is
 * copied out as it is popped.
 */
#include "shell/form.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "shell/colors.h"
#include "shell/editors.h"

namespace mx::shell {
namespace key = platform::key;
using platform::console;

namespace {

struct Field {
  int row, col;
  Var var;
  Condition when, valid;
  std::unique_ptr<FieldEditor> editor;
};

struct RunningForm {
  std::vector<Field> fields;
  int current = -1;
  bool killed = false;
  bool updated = false;
};

struct Engine {
  std::vector<Field> building;
  // Points to RunningForm objects local to active runForm calls; each is popped before its runForm
  // returns.
  std::vector<RunningForm*> running;
  std::map<int, KeyAction> keys;
  bool confirm = false;
  bool escape = false;
  int lastKey = 0;
  bool updated = false;
};

Engine gEngine;

void draw(const Field& f, std::uint8_t attr) {
  auto& con = console();
  const auto saved = con.attr();
  con.setAttr(attr);
  con.write(f.row, f.col, f.editor->display());
  con.setAttr(saved);
}

void focus(const Field& f) {
  draw(f, editFieldAttr());
  console().setCursor(f.row, f.col + f.editor->cursor());
}

// A copy of the variable's value, to see whether an action changed it.
std::string snapshot(const Var& v) {
  if (v.isText()) return v.text();
  // Dates are compared by their julian number and numbers in normalized form, so a value that only
  // looks different does not count as a change.
  if (v.isDate()) return std::to_string(v.date().julian());
  return v.number().normalized().toString();
}

enum class Exit { Next, Previous, End, Killed };

class FieldRun {
 public:
  FieldRun(RunningForm& form, Field& field) : form_(form), f_(field) {}

  Exit run() {
    f_.editor->load();
    focus(f_);
    for (;;) {
      const int k = console().readKey();
      gEngine.lastKey = k;
      if (auto it = gEngine.keys.find(k); it != gEngine.keys.end()) {
        const KeyAction action = it->second;  // the action may remove its own key
        if (hotKey(action)) return Exit::Killed;
        continue;
      }
      switch (k) {
        case key::kEnter:
        case key::kDown:
          // The check may kill the form and still let leave succeed, so killed is tested before
          // moving on.
          if (leave()) return form_.killed ? Exit::Killed : Exit::Next;
          continue;
        case key::kUp:
          if (leave()) return form_.killed ? Exit::Killed : Exit::Previous;
          continue;
        case key::kPgDn:
        case key::kPgUp:
          if (leave()) return form_.killed ? Exit::Killed : Exit::End;
          continue;
        case key::kEsc:
          if (!gEngine.escape) continue;
          // In Esc mode the editor reloads the variable, discarding what was typed without storing
          // or checking it.
          f_.editor->load();
          draw(f_, otherFieldAttr());
          return Exit::End;
        default:
          break;
      }
      const KeyEffect effect = f_.editor->key(k);
      if (effect == KeyEffect::Ignored) continue;
      focus(f_);
      // When the editor reports the last position filled and confirm mode is off, the field is
      // left as if Enter had been typed.
      if (effect == KeyEffect::Filled && !gEngine.confirm && leave())
        return form_.killed ? Exit::Killed : Exit::Next;
    }
  }

 private:
  // The typed value reaches the variable before the action runs; a value the action changed
  // is shown afresh. True when the action killed the form.
  bool hotKey(const KeyAction& action) {
    if (f_.editor->modified()) store();
    const std::string before = snapshot(f_.var);
    action(f_.var.name());
    if (snapshot(f_.var) != before) {
      form_.updated = true;
      f_.editor->load();
    }
    if (form_.killed) {
      draw(f_, otherFieldAttr());
      return true;
    }
    focus(f_);
    return false;
  }

  // Stores the value and runs the check; the field shows the variable afterwards (a check
  // may complete it). False keeps the cursor in the field.
  bool leave() {
    // A buffer that holds no valid value rings the bell and keeps the cursor, without running the
    // check.
    if (f_.editor->modified() && !store()) {
      console().bell();
      focus(f_);
      return false;
    }
    const bool ok = !f_.valid || f_.valid();
    f_.editor->load();
    // A failed check keeps the cursor in the field unless the check killed the form; in that case
    // the field is left.
    if (!ok && !form_.killed) {
      focus(f_);
      return false;
    }
    draw(f_, otherFieldAttr());
    return true;
  }

  // The buffer into the variable; a different value marks the form updated. False when the
  // buffer holds no value (an impossible date).
  bool store() {
    const std::string before = snapshot(f_.var);
    if (!f_.editor->store()) return false;
    if (snapshot(f_.var) != before) form_.updated = true;
    return true;
  }

  RunningForm& form_;
  Field& f_;
};

bool enterable(Field& f) {
  return !f.when || f.when();
}

int firstEnterable(RunningForm& form, int from) {
  const int n = static_cast<int>(form.fields.size());
  for (int i = from; i < n; ++i)
    if (enterable(form.fields[i])) return i;
  // Returns the field count when no later field is enterable, which ends the loop in runForm.
  return n;
}

int lastEnterable(RunningForm& form, int from) {
  for (int i = from; i >= 0; --i)
    if (enterable(form.fields[i])) return i;
  return -1;
}

}  // namespace

void F_GET(int row, int col, Var var, std::string_view picture, Condition when, Condition valid) {
  Field f{row, col, var, std::move(when), std::move(valid), makeEditor(var, picture)};
  f.editor->load();
  draw(f, otherFieldAttr());
  gEngine.building.push_back(std::move(f));
}

void runForm() {
  RunningForm form;
  form.fields = std::move(gEngine.building);
  // Leaves building empty after the move, so a nested form built by a hot-key action starts from
  // no fields.
  gEngine.building.clear();
  gEngine.running.push_back(&form);
  // The destructor runs on every way out, including exceptions from actions, so the stack is
  // always popped and updated reflects this form.
  struct Pop {
    ~Pop() {
      gEngine.updated = gEngine.running.back()->updated;
      gEngine.running.pop_back();
    }
  } pop;
  const int n = static_cast<int>(form.fields.size());
  int i = firstEnterable(form, 0);
  while (i < n) {
    form.current = i;
    const Exit exit = FieldRun(form, form.fields[i]).run();
    if (exit == Exit::Killed || exit == Exit::End) return;
    if (exit == Exit::Next) {
      i = firstEnterable(form, i + 1);
    } else {
      const int previous = lastEnterable(form, i - 1);
      // Moving back from the first enterable field stays on that field.
      if (previous >= 0) i = previous;
    }
  }
}

void discardForm() {
  gEngine.building.clear();
}

void killForm() {
  // Has no effect when no form is running.
  if (!gEngine.running.empty()) gEngine.running.back()->killed = true;
}

const Var* editingField() {
  if (gEngine.running.empty()) return nullptr;
  const RunningForm& form = *gEngine.running.back();
  if (form.current < 0) return nullptr;
  return &form.fields[form.current].var;
}

std::string editingVar() {
  const Var* v = editingField();
  return v ? v->name() : std::string();
}

int lastKey() {
  return gEngine.lastKey;
}
bool updated() {
  return gEngine.updated;
}

void installKey(int key, KeyAction action) {
  gEngine.keys[key] = std::move(action);
}
void removeKey(int key) {
  gEngine.keys.erase(key);
}
bool keyInstalled(int key) {
  return gEngine.keys.contains(key);
}

void setConfirm(bool on) {
  gEngine.confirm = on;
}
bool confirmMode() {
  return gEngine.confirm;
}
void setEscape(bool on) {
  gEngine.escape = on;
}
bool escapeMode() {
  return gEngine.escape;
}

void resetForms() {
  gEngine.building.clear();
  gEngine.keys.clear();
  gEngine.confirm = false;
  gEngine.escape = false;
  gEngine.lastKey = 0;
  gEngine.updated = false;
}

}  // namespace mx::shell
