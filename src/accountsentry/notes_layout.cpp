#include "accountsentry/notes_layout.h"

#include <algorithm>
#include <numeric>

namespace mx::accountsentry {

namespace {

std::vector<int> range(int from, int to) {
  std::vector<int> slots(to - from + 1);
  std::iota(slots.begin(), slots.end(), from);
  return slots;
}

// A screen of a layout repeated on later screens with its slots moved by `offset`.
NoteScreen shifted(NoteScreen screen, int offset, NoteCaptions captions) {
  for (NoteInput& in : screen.inputs) in.slot += offset;
  for (NoteSubtotal& sub : screen.subtotals) {
    for (int& m : sub.members) m += offset;
    if (sub.stored != 0) sub.stored += offset;
  }
  screen.captions = captions;
  return screen;
}

// Inputs of consecutive slots on consecutive rows.
std::vector<NoteInput> column(int firstSlot, int lastSlot, int firstRow) {
  std::vector<NoteInput> inputs;
  for (int slot = firstSlot; slot <= lastSlot; ++slot)
    inputs.push_back({firstRow + slot - firstSlot, slot});
  return inputs;
}

// The first screen has its header record on row 5 and its lines from row 6. Later screens, built
// with kLater, have no header.
constexpr NoteCaptions kFirst(int lines) {
  return {5, 0, 6, lines};
}
constexpr NoteCaptions kLater(int firstRow, int lines) {
  return {0, 0, firstRow, lines};
}

// The base covers slots 1 to 11 and its two shifted copies cover 12 to 33. The last screen,
// current year only, edits 34 to 39 and stores the sum of 36 and 37 in 35.
NoteSection m1() {
  const NoteScreen base{{{7, 1},
                         {8, 2},
                         {9, 3},
                         {11, 4},
                         {12, 5},
                         {13, 6},
                         {14, 7},
                         {16, 8},
                         {17, 9},
                         {18, 10},
                         {19, 11}},
                        {{10, {1, 2, 3}}, {15, {4, 5, 6, 7}}, {20, {8, 9, 10, 11}}},
                        kFirst(15)};
  const NoteScreen last{
      {{7, 34}, {9, 36}, {10, 37}, {11, 38}, {12, 39}}, {{8, {36, 37}, 35}}, kLater(6, 7), true};
  return {"M1",
          " 1.6.1.- MEMORIA ANUAL MP5 (Pantalla ",
          {base, shifted(base, 11, kLater(6, 15)), shifted(base, 22, kLater(6, 15)), last}};
}

// The base repeats over slots 1 to 18. Movements edits 19 to 28 and stores 19–23 in 24 and 24–28
// in 29. Its shifted copy does the same for 30 to 39, storing into 35 and 40.
NoteSection m2() {
  const NoteScreen base{{{8, 1}, {9, 2}, {10, 3}, {15, 4}, {16, 5}, {17, 6}},
                        {{11, {1, 2, 3}}, {18, {4, 5, 6}}},
                        kFirst(13)};
  const NoteScreen movements{
      column(19, 28, 8), {{13, range(19, 23), 24}, {18, range(24, 28), 29}}, kLater(5, 14)};
  return {"M2",
          " 1.6.1.- MEMORIA ANUAL MP6 (Pantalla ",
          {base, shifted(base, 6, kLater(6, 13)), shifted(base, 12, kLater(6, 13)), movements,
           shifted(movements, 11, kLater(6, 13))}};
}

// The base repeats over slots 1 to 12. The detail screens cover 13–20, 21–28 and 29–36, each
// summing all eight of its slots on row 16.
NoteSection m3() {
  const NoteScreen base{
      {{8, 1}, {9, 2}, {14, 3}, {15, 4}}, {{10, {1, 2}}, {16, {3, 4}}}, kFirst(11)};
  const NoteScreen detail{
      {{7, 13}, {8, 14}, {9, 15}, {10, 16}, {11, 17}, {13, 18}, {14, 19}, {15, 20}},
      {{12, {18, 19}}, {16, range(13, 20)}},
      kLater(5, 12)};
  return {"M3",
          " 1.6.1.- MEMORIA ANUAL MP7 (Pantalla ",
          {base, shifted(base, 4, kLater(6, 11)), shifted(base, 8, kLater(6, 11)), detail,
           shifted(detail, 8, kLater(5, 12)), shifted(detail, 16, kLater(5, 12))}};
}

NoteSection m4() {
  std::vector<NoteInput> first = column(1, 4, 8);
  for (const NoteInput& in : column(5, 8, 14)) first.push_back(in);
  for (const NoteInput& in : std::vector<NoteInput>{{19, 9}, {20, 10}, {21, 11}})
    first.push_back(in);
  const NoteScreen one{
      std::move(first),
      {{6, {1, 2, 3, 4}}, {7, {1, 2, 3}}, {12, {5, 6, 7, 8}}, {13, {5, 6, 7}}, {18, {9, 10}}},
      kFirst(16)};
  const NoteScreen two{
      {{7, 13}, {8, 14}, {11, 15}, {12, 16}, {13, 17}}, {{14, {15, 16, 17}}}, kLater(5, 10)};
  return {"M4", " 1.6.1.- MEMORIA ANUAL MP10/11 (Pantalla ", {one, two}};
}

NoteSection m5() {
  const NoteScreen base{
      {{7, 1}, {9, 2}, {10, 3}, {11, 4}, {13, 5}, {14, 6}}, {{8, {2, 3}}, {12, {5, 6}}}, kFirst(9)};
  const NoteScreen last{column(13, 19, 7), {{14, range(13, 19)}}, kLater(5, 10)};
  return {"M5",
          " 1.6.1.- MEMORIA ANUAL MP12/13 (Pantalla ",
          {base, shifted(base, 6, kLater(6, 9)), last}};
}

NoteSection m6() {
  // One input on row 7 with no subtotals. The captions take the header, skip one record, then six
  // lines, which is 8 records in all.
  return {"M6", " 1.6.1.- MEMORIA ANUAL MP15 (Pantalla ", {{{{7, 1}}, {}, {5, 1, 6, 6}}}};
}

}  // namespace

// The function-local static builds the six layouts on the first call only, and later calls return
// the same vector.
const std::vector<NoteSection>& noteSections() {
  static const std::vector<NoteSection> sections{m1(), m2(), m3(), m4(), m5(), m6()};
  return sections;
}

// `screen` is 1-based. For example, screen 2 of M1 gives the stem followed by "2/4) ".
std::string noteTitle(const NoteSection& section, int screen) {
  return section.stem + std::to_string(screen) + "/" + std::to_string(section.screens.size()) +
         ") ";
}

// Subtotals are visited in their listed order, so a stored subtotal can only trigger those listed
// after it. `values` must hold every member and stored slot, indexed slot − 1.
std::vector<NoteTotal> noteSubtotals(const NoteScreen& screen, int slot,
                                     std::span<platform::Money> values) {
  std::vector<NoteTotal> drawn;
  std::vector<int> changed{slot};
  const auto isInput = [&screen](int s) {
    return std::ranges::any_of(screen.inputs, [s](const NoteInput& in) { return in.slot == s; });
  };
  for (const NoteSubtotal& sub : screen.subtotals) {
    const bool triggered = std::ranges::any_of(
        sub.members, [&changed](int m) { return std::ranges::find(changed, m) != changed.end(); });
    // With slot 0 every subtotal is summed. Otherwise only those that hold the left slot, or a
    // slot rewritten earlier in this call, are summed.
    if (slot != 0 && !triggered) continue;
    platform::Money sum{};
    for (const int m : sub.members) sum += values[m - 1];
    if (slot == 0) {
      // On the first display nothing is written, and a stored slot that is also an input is left
      // for its field to show.
      if (sub.stored == 0 || !isInput(sub.stored)) drawn.push_back({sub.row, sum});
      continue;
    }
    drawn.push_back({sub.row, sum});
    if (sub.stored != 0) {
      // The new sum enters `values` and `changed`, so later subtotals that hold this slot are
      // recomputed in the same call.
      values[sub.stored - 1] = sum;
      changed.push_back(sub.stored);
    }
  }
  return drawn;
}

}  // namespace mx::accountsentry
