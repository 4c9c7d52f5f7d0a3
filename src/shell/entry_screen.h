// The cycle every data entry screen follows: show the stored values, then accept, revise or
// discard them at the closing prompt; Esc while editing abandons the screen.
#pragma once

#include <functional>
#include <vector>

namespace mx::shell {

struct EntryScreen {
  // Each group adds its fields (F_GET) over working copies of the values; the cycle then runs
  // the group's form, or only shows it.
  std::vector<std::function<void()>> groups;
  // Writes the working copies back; called only when the screen is accepted after editing.
  std::function<void()> save;
  // Amount screens: "+" opens the calculator and "/" the euro converter.
  bool amounts = false;
  // Start with editing (a new record) instead of showing the stored values.
  bool startEditing = false;
};

struct ScreenResult {
  bool accepted = false;  // false: discarded with "-" or abandoned with Esc
  bool saved = false;
};

ScreenResult runEntryScreen(const EntryScreen& screen);

// A screen of several pages: the cycle runs page by page and stops at the first page not
// accepted. A page accepted after editing runs its own save at once (the working set);
// `write` (the section records) then runs once, after the last page or the page that stopped,
// when any page was saved. accepted: every page was; saved: some page was.
ScreenResult runEntryPages(const std::vector<EntryScreen>& pages,
                           const std::function<void()>& write);

}  // namespace mx::shell
