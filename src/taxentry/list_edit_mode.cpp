// Edit mode of the list editor: the one-row form of the entry in work, what a blanked entry
// becomes, and the movement keys with the scrolling of the ten list rows.
#include <algorithm>

#include "platform/console.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "taxentry/list_run.h"

namespace mx::taxentry {
namespace key = platform::key;
using platform::console;

namespace {

// The list occupies rows 8 to 17 (8 + 10 - 1).
constexpr int kLastListRow = kFirstListRow + kRowsShown - 1;

// Moves the image of rows top..bottom so that it starts on row `to`.
void moveRows(int top, int bottom, int to) {
  // Scrolls by one row: columns 1 to 78 of the band are saved and put back, with the same height,
  // at the new top. The row left behind still shows its old text and is blanked by the caller.
  platform::SavedRect image = console().save(top, 1, bottom, 78);
  image.top = to;
  image.bottom = to + bottom - top;
  console().restore(image);
}

// Builds one F_GET per field in layout order on the given row, bound to entry run.n's text or
// number slot by kind. The first field gets the movement keys and the blank-ends-row check; the
// others are checked by their SubCheck. The lambdas hold references into run and run.entries, so
// runForm must run before the vector grows.
void buildRowForm(ListRun& run, int row) {
  ListEntry& entry = run.entries[run.n];
  bool first = true;
  for (const int index : run.layout.order) {
    const auto i = static_cast<std::size_t>(index);
    const SubField& field = run.layout.fields[i];
    const std::string name = "M_PATRI[" + std::to_string(index + 1) + "]";
    const shell::Var var = field.kind == SubKind::Text ? shell::Var(name, entry.text[i])
                                                       : shell::Var(name, entry.number[i]);
    const std::string_view picture = field.picture.empty() ? "@!" : field.picture;
    if (first)
      shell::F_GET(
          row, field.column, var, picture, [] { return F_WHEVAR1(); },
          [&field, &entry, i] { return F_VALVAR1(field, entry.text[i]); });
    else if (field.check == SubCheck::Position)
      shell::F_GET(
          row, field.column, var, picture, [&run] { return F_WHECARGO(run); },
          [&run, &entry, i] { return F_VALCARGO(run, entry, entry.text[i]); });
    else if (field.check == SubCheck::PartnerShare)
      shell::F_GET(
          row, field.column, var, picture, [&field] { return F_WHEVAR(field); },
          [&run, row] { return F_VALTRAN1(run, row); });
    else
      shell::F_GET(
          row, field.column, var, picture, [&field] { return F_WHEVAR(field); },
          [&field, &entry, i] { return F_VALVAR(field, entry.text[i], entry.number[i]); });
    first = false;
  }
}

// The movement after a row form, by the key recorded in the first field (none: the row was
// completed, which moves down as Down does).
void move(ListRun& run, int recorded) {
  const std::size_t last = run.entries.size() - 1;
  switch (recorded) {
    case key::kUp:
      if (run.n == 0) return;
      --run.n;
      // Leaving the top row scrolls rows 8 to 16 down one and blanks row 8, where the next form
      // shows the previous entry.
      if (--run.p < 1) {
        moveRows(kFirstListRow, kLastListRow - 1, kFirstListRow + 1);
        blankRow(run, kFirstListRow);
        run.p = 1;
      }
      return;
    case key::kPgDn:
      // Jumps to the last entry on screen and redraws with it on the top row. With n = 5 at p = 3
      // the screen shows entries 3 to 12, so n becomes 12, or the last entry if the list is
      // shorter.
      run.n = std::min(run.n + static_cast<std::size_t>(kRowsShown - run.p), last);
      run.p = 1;
      F_SAYPATRI(run, run.n);
      return;
    case key::kPgUp: {
      // Moves back nine entries from the top of the screen, clamped at 0. For n = 12, p = 1 the
      // target is 4 and n becomes 3; for n = 5, p = 3 the target is -5 and n becomes 0.
      const long target = static_cast<long>(run.n) + 1 - 8 - run.p;
      run.n = target > 1 ? static_cast<std::size_t>(target - 1) : 0;
      run.p = 1;
      F_SAYPATRI(run, run.n);
      return;
    }
    default:
      ++run.n;
      // Stepping past the end appends an empty entry, so completing the last row grows the list.
      if (run.n == run.entries.size()) F_MASPATRI(run);
      // Leaving the bottom row scrolls rows 9 to 17 up one and blanks row 17.
      if (++run.p > kRowsShown) {
        moveRows(kFirstListRow + 1, kLastListRow, kFirstListRow);
        blankRow(run, kLastListRow);
        run.p = kRowsShown;
      }
  }
}

}  // namespace

bool F_DATOSPAT(ListRun& run) {
  auto& shell = shell::shellState();
  shell.MOPCION = " ";
  shell::installKey(key::kEsc, shell::F_ESCAPE);
  for (;;) {
    const int row = kFirstListRow - 1 + run.p;
    blankRow(run, row);
    // Cleared before each row, so a row completed without a recorded key reads as 0 and moves
    // down.
    shell.M_ULTIMA_T = 0;
    buildRowForm(run, row);
    shell::runForm();
    disarmRowKeys();
    if (run.tableOpen) {  // Esc in the position code: its check never ran
      shell::F_CIERCUAD();
      run.tableOpen = false;
    }
    if (shell.MOPCION == "-") return false;
    // A blanked entry is reset rather than removed, which keeps n and every later index valid.
    // Blank entries are left out on writing.
    if (blankEntry(run.layout, run.entries[run.n])) {
      F_ANULAPAT(run, run.n);
      blankRow(run, row);
      if (run.layout.code == "T1") drawPartnerTotals(run);
    } else {
      drawEntry(run, run.n, row);
    }
    if (shell.M_ULTIMA_T == '-') {
      shell::removeKey(key::kEsc);
      shell::clearMessageLine();
      return true;
    }
    move(run, shell.M_ULTIMA_T);
  }
}

bool editWide(ListRun& run) {
  const auto wide = listWideFields(run.layout);
  // Lists without list-wide fields skip the form and count as accepted.
  if (wide.empty()) return true;
  auto& shell = shell::shellState();
  shell.MOPCION = " ";
  shell::installKey(key::kEsc, shell::F_ESCAPE);
  for (std::size_t k = 0; k < wide.size(); ++k) {
    const SubField& field = run.layout.fields[wide[k]];
    shell::F_GET(
        19 + static_cast<int>(k), 72, shell::Var("M_PORCEN" + std::to_string(k + 1), run.wide[k]),
        field.picture, [&field] { return F_WHEVAR(field); },
        [&field, &run, k] { return F_VALVAR(field, {}, run.wide[k]); });
  }
  shell::runForm();
  disarmRowKeys();
  shell::removeKey(key::kEsc);
  shell::clearMessageLine();
  return shell.MOPCION != "-";
}

}  // namespace mx::taxentry
