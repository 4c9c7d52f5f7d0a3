// The layouts of the notes tables (sections M1 to M6): where each figure of a screen is typed,
// the subtotals each screen shows or stores, and how the caption block is spread over the
// screens. The subtotals are plain sums, kept apart from the screens so they can be checked
// alone.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/money.h"

namespace mx::accountsentry {

// Slots 1 to 40 of each year's record hold a section's figures.
inline constexpr int kNoteSlots = 40;

// A figure typed on `row`; `slot` is 1-based.
struct NoteInput {
  int row;
  int slot;
};

// A subtotal drawn on `row` as the sum of `members`; when `stored` is not 0 the sum is also
// written into that slot.
struct NoteSubtotal {
  int row;
  std::vector<int> members;
  int stored = 0;
};

// Where the caption lines of a screen go: the first record on `headerRow` (0: none), then
// `skip` records passed over, then `lines` records on the rows from `firstRow` on.
struct NoteCaptions {
  int headerRow;
  int skip;
  int firstRow;
  int lines;
};

struct NoteScreen {
  std::vector<NoteInput> inputs;
  std::vector<NoteSubtotal> subtotals;
  NoteCaptions captions;
  bool currentYearOnly = false;
};

struct NoteSection {
  std::string code;  // "M1" .. "M6", also the key of the caption block
  std::string stem;  // the title up to the screen number
  std::vector<NoteScreen> screens;
};

// The six sections in the order the menu walks them.
const std::vector<NoteSection>& noteSections();

// The screen's title: the stem, "n/total" and ") ".
std::string noteTitle(const NoteSection& section, int screen);

// A subtotal to draw in one column.
struct NoteTotal {
  int row;
  platform::Money value;
  friend bool operator==(const NoteTotal&, const NoteTotal&) = default;
};

// The subtotals of one column after leaving the field of `slot`: those holding the slot, and
// in turn those holding a stored subtotal just rewritten. Stored subtotals are written into
// `values` (slot k is values[k - 1]). With slot 0 (the first display) every subtotal is
// returned and nothing is written; a stored subtotal that is also an input field is then not
// drawn, since the field shows its value.
std::vector<NoteTotal> noteSubtotals(const NoteScreen& screen, int slot,
                                     std::span<platform::Money> values);

}  // namespace mx::accountsentry
