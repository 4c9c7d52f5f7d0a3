/*
 * Drives an entry screen through show, edit and closing-prompt passes. The passes use two
 * shell-state strings: MPASA, "+" to show and "-" to edit, and MOPCION, the prompt's answer. It
 * also chains screens into pages that end in one write.
 */
#include "shell/entry_screen.h"

#include "platform/console.h"
#include "shell/calculator.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/state.h"

namespace mx::shell {
namespace key = platform::key;

ScreenResult runEntryScreen(const EntryScreen& screen) {
  auto& s = shellState();
  s.MPASA = screen.startEditing ? "-" : "+";
  for (;;) {
    // MOPCION tells an Esc in this pass from the answer of an earlier prompt.
    s.MOPCION = " ";
    if (screen.amounts)
      setAmountScreenKeys();
    else
      installKey(key::kEsc, F_ESCAPE);
    for (const auto& group : screen.groups) {
      group();
      // With MPASA "+" each group's form is only shown and discarded; with "-" it runs for
      // editing.
      if (s.MPASA == "+")
        discardForm();
      else
        runForm();
    }
    // The screen's hot keys are removed before the closing prompt, so they have no action there.
    for (const int k : {key::kEsc, int('+'), int('/')}) removeKey(k);
    if (s.MOPCION == "-") return {};
    if (!F_CORRECTO(" +-")) return {};
    // Answer "+" means revise: the loop runs again in edit mode.
    if (s.MOPCION == "+") {
      clearMessageLine();
      if (screen.amounts) writeMessage("[+] Calculadora; [/] Conversor Euros");
      s.MPASA = "-";
      continue;
    }
    // Accepted without editing, so there is nothing to save.
    if (s.MPASA == "+") return {true, false};
    if (screen.save) screen.save();
    return {true, true};
  }
}

ScreenResult runEntryPages(const std::vector<EntryScreen>& pages,
                           const std::function<void()>& write) {
  ScreenResult result{true, false};
  for (const EntryScreen& page : pages) {
    const ScreenResult one = runEntryScreen(page);
    result.saved = result.saved || one.saved;
    if (!one.accepted) {
      result.accepted = false;
      break;
    }
  }
  if (result.saved && write) write();
  return result;
}

}  // namespace mx::shell
