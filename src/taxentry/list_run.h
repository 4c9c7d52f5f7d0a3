// The state of one run of the list editor and the routines that share it: loading, drawing
// the rows, the edit mode with its row form and field checks, and writing the list back.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/console.h"
#include "shell/list_layout.h"

namespace mx::taxentry {

using shell::blankEntry;
using shell::decodeEntry;
using shell::displayed;
using shell::emptyEntry;
using shell::encodeEntry;
using shell::fitsStored;
using shell::kPositionCodes;
using shell::ListEntry;
using shell::ListLayout;
using shell::listLayout;
using shell::listWideFields;
using shell::PositionDetail;
using shell::positionName;
using shell::readDetail;
using shell::SubCheck;
using shell::SubField;
using shell::SubKind;
using shell::writeDetail;

inline constexpr int kFirstListRow = 8;
inline constexpr int kRowsShown = 10;

struct ListRun {
  explicit ListRun(const ListLayout& l) : layout(l) {}
  const ListLayout& layout;
  std::vector<ListEntry> entries;
  std::array<platform::Decimal, 2> wide{};  // P2: the two list-wide percentages
  platform::SavedRect emptyRow;             // row 8 of the header as drawn: an empty list row
  std::size_t n = 0;                        // the entry being edited, 0-based
  int p = 1;                                // its position on the screen, 1 to 10 (row 7 + p)
  bool tableOpen = false;                   // the I4 table of positions is on the screen
};

// Loads the list of the company in work: blank and deleted records are left out (for I4 with
// their detail line); P2 takes its list-wide percentages from the first entry.
void F_BUSCAPAT(ListRun& run);
// Draws the ten rows from entry `first` (rows past the list are blanked).
void F_SAYPATRI(const ListRun& run, std::size_t first);
void blankRow(const ListRun& run, int row);
void drawEntry(const ListRun& run, std::size_t entry, int row);
// P2: the list-wide percentages on rows 19 and 20.
void drawWide(const ListRun& run);
// Edit mode from entry run.n at position run.p, until "-" in a first field (true) or Esc
// (false).
bool F_DATOSPAT(ListRun& run);
// P2: the list-wide percentages edited on rows 19 and 20; false on Esc.
bool editWide(ListRun& run);
// The entry becomes the empty entry.
void F_ANULAPAT(ListRun& run, std::size_t entry);
// Appends an empty entry.
void F_MASPATRI(ListRun& run);
// Writes the list back and resets the company's state fields.
void F_TRASPASA(ListRun& run);

// Field pre-conditions and checks of the row form.
bool F_WHEVAR1();
bool F_VALVAR1(const SubField& field, std::string& value);
bool F_WHEVAR(const SubField& field);
// The value's check: its allowed values, the operation types, a number that fits its width.
bool F_VALVAR(const SubField& field, const std::string& text, platform::Decimal number);
// Removes the keys the row form arms ("-", arrows and pages in the first field; "+" and "/"
// in amounts and percentages).
void disarmRowKeys();
// I4 position code: the table window on entering, the check and the position window on
// leaving.
bool F_WHECARGO(ListRun& run);
bool F_VALCARGO(ListRun& run, ListEntry& entry, const std::string& code);

// T1, the partners of a transparent entity. On loading, every partner's amount from the
// partners' base; the totals line (the unidentified partners) on row 19.
void loadPartners(ListRun& run);
void drawPartnerTotals(const ListRun& run);
// The check of a partner's percentage on list row `row`: refused with the warning signal
// outside 0..100 or when the list then adds up to more than 100; otherwise the partner's
// amount and the totals are shown again.
bool F_VALTRAN1(ListRun& run, int row);
// On writing: the percentages of the base by kind of partner, into the working set.
void closePartners(const ListRun& run);

}  // namespace mx::taxentry
