/*
 * Describes where each item of the carry-forward D sections is entered, recomputes the totals each
 * screen draws, and decides which page flags a saved record raises. The screen layouts are built
 * by a few placement helpers and kept in one map, which is built on first use and then only read.
 * recomputeDeduc checks that the span is as long as the layout's item count, then hands the span
 * to the screen's F_DEDUC_ routine. Each routine returns positioned values to draw, and D5 and D2
 * part 3 also write derived items back into the span. Items are 1-based throughout: item n is span
 * index n - 1.
 */
#include "taxcalc/carry_forward.h"

#include <map>
#include <stdexcept>

#include "taxcalc/items.h"

namespace mx::taxcalc {

using platform::Money;

namespace {

// Columns of the left and right fields of paired layouts; most totals are drawn at kRight as well.
constexpr int kLeft = 40, kRight = 66;

using Group = std::vector<DeducField>;

// Items `first`, `first` + 1, ... two per row (left, right) from row `row`, `count` of them.
void pairs(Group& g, int row, int first, int count) {
  // Even offsets go left and odd offsets go right. With row 6 and first 1, items 1 and 2 share row
  // 6, and item 22 lands on row 16 at the right.
  for (int i = 0; i < count; ++i)
    g.push_back({row + i / 2, i % 2 == 0 ? kLeft : kRight, first + i});
}

// Items `first`..`last` one per row from `row` at `col`.
Group column(int row, int col, int first, int last) {
  Group g;
  // Item k lands on row row + (k - first), so column(8, kLeft, 1, 14) puts item 14 on row 21.
  for (int k = first; k <= last; ++k) g.push_back({row + k - first, col, k});
  return g;
}

// Rows of amount, percentage and deduction: item k at column 23, k + pctOffset at 38 and
// k + dedOffset at 44.
void triples(Group& g, int row, int first, int last, int pctOffset, int dedOffset) {
  // With D7's offsets 22 and 11, item 3 sits on row 8 with percentage item 25 and deduction item
  // 14. Only the middle field takes the percent picture.
  for (int k = first; k <= last; ++k) {
    const int r = row + k - first;
    g.push_back({r, 23, k});
    g.push_back({r, 38, k + pctOffset, true});
    g.push_back({r, 44, k + dedOffset});
  }
}

DeducLayout d5(bool cooperative) {
  Group g;
  // Outside a cooperative, items 1..22 fill rows 6..16 and item 23 takes row 17 on the right
  // alone. A cooperative enters items 1..20 on rows 6..15. The count of 30 covers item 30, which
  // F_DEDUC_5 writes for a cooperative.
  pairs(g, 6, 1, cooperative ? 20 : 22);
  if (!cooperative) g.push_back({17, kRight, 23});
  return {"D5", 30, 1, {g}};
}

DeducLayout d1Part2() {
  Group g;
  pairs(g, 6, 9, 8);
  // After items 9..16 on rows 6..9, each pair takes the next row from row 10 on, left then right.
  // Items 33 and 34 close at row 18, just above the total drawn at row 19.
  const int rest[][2] = {{17, 20}, {23, 26}, {29, 32}, {18, 19}, {21, 22},
                         {24, 25}, {27, 28}, {30, 31}, {33, 34}};
  int row = 10;
  for (const auto& p : rest) {
    g.push_back({row, kLeft, p[0]});
    g.push_back({row++, kRight, p[1]});
  }
  return {"D1", 34, 2, {g}};
}

DeducLayout d2Part1() {
  // Item 53 comes first, on row 6 at column 26. Items 1..14 then run down the left column from row
  // 8, and items 15..26 form the second group on the right.
  Group first{{6, 26, 53}};
  for (const DeducField& f : column(8, kLeft, 1, 14)) first.push_back(f);
  return {"D2", 70, 1, {first, column(8, kRight, 15, 26)}};
}

DeducLayout d3() {
  Group first, second;
  pairs(first, 5, 1, 12);
  // Item 13 stands alone on row 12 at column 55. It is left out of F_DEDUC_3's totals but counts
  // toward flag 6 on save.
  first.push_back({12, 55, 13});
  pairs(second, 14, 14, 14);
  return {"D3", 32, 1, {first, second}};
}

DeducLayout d7() {
  Group first, second;
  // The first group is items 1..7 with percentages 23..29 and deductions 12..18 on rows 6..12,
  // then percentage item 30 on row 14. The second group is items 40..43 with percentages 50..53
  // and deductions 45..48 on rows 15..18, then items 54 and 44.
  triples(first, 6, 1, 7, 22, 11);
  first.push_back({14, 38, 30, true});
  triples(second, 15, 40, 43, 10, 5);
  second.push_back({20, 38, 54, true});
  second.push_back({21, 23, 44});
  return {"D7", 60, 1, {first, second}};
}

DeducLayout d8() {
  Group first;
  // Both calls use the same offsets, so items 1..12 pair with percentages 27..38 and deductions
  // 15..26, and row 14 stays free for the first totals.
  triples(first, 6, 1, 8, 26, 14);
  triples(first, 15, 9, 12, 26, 14);
  return {"D8", 40, 1, {first, {{19, 23, 13}, {20, 23, 14}}}};
}

DeducLayout d4() {
  Group first{{5, 48, 24}};
  // Item 24 comes first, then items 8..22 on rows 6..20 at column 35. Items 1..7 are entered
  // afterwards as a second group on rows 12..18 at the right.
  for (const DeducField& f : column(6, 35, 8, 22)) first.push_back(f);
  return {"D4", 24, 1, {first, column(12, kRight, 1, 7)}};
}

DeducLayout d6() {
  Group g;
  // Items 15..19, 20..24 and 25..29 share rows 8..12 as three columns. Items 30 and 31 add a row
  // 13 that has no first column.
  for (int r = 15; r <= 19; ++r) {
    const int row = r - 7;
    g.push_back({row, 16, r});
    g.push_back({row, 29, r + 5});
    g.push_back({row, 44, r + 10});
  }
  g.push_back({13, 29, 30});
  g.push_back({13, 44, 31});
  return {"D6", 40, 1, {g}};
}

const std::map<DeducScreen, DeducLayout>& layouts() {
  // Every enumerator has an entry, so at() in deducLayout finds any valid screen. The parts of D1
  // and D2 share one section name and item count, and differ only in part and fields.
  static const std::map<DeducScreen, DeducLayout> all = {
      {DeducScreen::D5, d5(false)},
      {DeducScreen::D5Cooperative, d5(true)},
      {DeducScreen::D1Part1, {"D1", 34, 1, {[] {
                                Group g;
                                pairs(g, 6, 2, 6);
                                g.push_back({9, kRight, 8});
                                return g;
                              }()}}},
      {DeducScreen::D1Part2, d1Part2()},
      {DeducScreen::D2Part1, d2Part1()},
      {DeducScreen::D2Part2,
       {"D2", 70, 2, {column(8, 13, 27, 37), column(8, kLeft, 38, 48), column(8, kRight, 49, 51)}}},
      {DeducScreen::D2Part3, {"D2", 70, 3, {column(8, kLeft, 54, 61)}}},
      {DeducScreen::D3, d3()},
      {DeducScreen::D7, d7()},
      {DeducScreen::D8, d8()},
      {DeducScreen::D4, d4()},
      {DeducScreen::D6, d6()},
  };
  return all;
}

bool anyNonZero(std::span<const Money> items, int from, int to) {
  // Both ends are included, as in sumItems.
  for (int k = from; k <= to; ++k)
    if (!item(items, k).isZero()) return true;
  return false;
}

}  // namespace

std::vector<DeducScreen> deducRun(bool cooperative) {
  using S = DeducScreen;
  // The cooperative variant takes D5's first place, so both runs hold eleven screens.
  return {cooperative ? S::D5Cooperative : S::D5,
          S::D1Part1,
          S::D1Part2,
          S::D2Part1,
          S::D2Part2,
          S::D2Part3,
          S::D3,
          S::D7,
          S::D8,
          S::D4,
          S::D6};
}

const DeducLayout& deducLayout(DeducScreen screen) {
  return layouts().at(screen);
}

std::vector<DeducShown> F_DEDUC_5(std::span<Money> items, bool cooperative) {
  if (cooperative) {
    // items[29] is item 30 and items[28] is item 29, so the cooperative total goes to its own slot
    // and is drawn on row 16 instead of row 18.
    items[29] = sumItems(items, 1, 20);
    return {{16, kRight, items[29]}};
  }
  items[28] = sumItems(items, 1, 23);
  return {{18, kRight, items[28]}};
}

std::vector<DeducShown> F_DEDUC_1(std::span<const Money> items, int part) {
  if (part == 1) return {{10, kRight, sumItems(items, 2, 8)}};
  return {{19, kRight, sumItems(items, 9, 34)}};
}

std::vector<DeducShown> F_DEDUC_2(std::span<const Money> items, int part,
                                  const DeducContext& context) {
  const Money total = sumItems(items, 1, 51);
  // Part 1's right column ends at row 19 with item 26, so its totals sit one row lower. For
  // example, a total of 1,000.00 with element 3 at 250.00 draws 1,000.00 on row 20 and 1,250.00 on
  // row 21.
  const int row = part == 1 ? 20 : 19;
  return {{5, kRight, context.element3},
          {row, kRight, total},
          {row + 1, kRight, total + context.element3}};
}

std::vector<DeducShown> F_DEDUC_21(std::span<Money> items) {
  std::vector<DeducShown> shown;
  for (int k = 54; k <= 61; ++k) {
    const Money amount = item(items, k);
    // k + 9 - 1 is the index of item k + 9. An item 54 of 100.00 leaves 80.00 in item 63, drawn on
    // row 8 at the right.
    items[static_cast<std::size_t>(k + 9 - 1)] = amount - amount.percent(20);
    shown.push_back({k - 46, kRight, item(items, k + 9)});
  }
  shown.push_back({16, kLeft, sumItems(items, 54, 61)});
  shown.push_back({16, kRight, sumItems(items, 63, 70)});
  return shown;
}

std::vector<DeducShown> F_DEDUC_3(std::span<const Money> items) {
  return {{11, kRight, sumItems(items, 1, 12)}, {21, kRight, sumItems(items, 14, 27)}};
}

std::vector<DeducShown> F_DEDUC_4(std::span<const Money> items) {
  return {{21, kRight, sumItems(items, 1, 22)}};
}

std::vector<DeducShown> F_DEDUC_6(std::span<const Money> items) {
  std::vector<DeducShown> shown;
  for (int r = 15; r <= 19; ++r)
    shown.push_back({r - 7, 67, item(items, r) - item(items, r + 5) - item(items, r + 10)});
  return shown;
}

std::vector<DeducShown> F_DEDUC_7(std::span<const Money> items) {
  // Rows 13 and 19 total the amount and deduction columns of each group; the percentage items are
  // never summed.
  return {{13, 23, sumItems(items, 1, 7)},
          {13, 44, sumItems(items, 12, 18)},
          {19, 23, sumItems(items, 40, 43)},
          {19, 44, sumItems(items, 45, 48)}};
}

std::vector<DeducShown> F_DEDUC_8(std::span<const Money> items) {
  return {{14, 23, sumItems(items, 1, 8)},
          {14, 44, sumItems(items, 15, 22)},
          {19, 44, sumItems(items, 23, 26)},
          {21, 23, sumItems(items, 13, 14)}};
}

std::vector<DeducShown> recomputeDeduc(DeducScreen screen, std::span<Money> items,
                                       const DeducContext& context) {
  // The check comes before any routine indexes, because the routines read and write up to the
  // layout's last item, such as item 70 in D2 part 3.
  if (items.size() < static_cast<std::size_t>(deducLayout(screen).items))
    throw std::invalid_argument("fewer items than the screen has");
  switch (screen) {
    case DeducScreen::D5:
      return F_DEDUC_5(items, false);
    case DeducScreen::D5Cooperative:
      return F_DEDUC_5(items, true);
    case DeducScreen::D1Part1:
      return F_DEDUC_1(items, 1);
    case DeducScreen::D1Part2:
      return F_DEDUC_1(items, 2);
    case DeducScreen::D2Part1:
      return F_DEDUC_2(items, 1, context);
    case DeducScreen::D2Part2:
      return F_DEDUC_2(items, 2, context);
    case DeducScreen::D2Part3:
      return F_DEDUC_21(items);
    case DeducScreen::D3:
      return F_DEDUC_3(items);
    case DeducScreen::D7:
      return F_DEDUC_7(items);
    case DeducScreen::D8:
      return F_DEDUC_8(items);
    case DeducScreen::D4:
      return F_DEDUC_4(items);
    case DeducScreen::D6:
      return F_DEDUC_6(items);
  }
  // Reached only for a value outside the enumerators, which draws nothing.
  return {};
}

DeducFlags flagsRaisedBySave(std::string_view section, std::span<const Money> items,
                             bool cooperative) {
  DeducFlags f;
  auto& d = f.dedu;  // M_REGDEDUk is d[k - 1]
  const Money zero;
  // Each branch sets only its own section's flags and leaves the others false; an unknown section
  // raises nothing.
  if (section == "D5") {
    (cooperative ? d[6] : d[0]) = true;
  } else if (section == "D7") {
    d[0] = true;
  } else if (section == "D8") {
    d[1] = true;
  } else if (section == "D3") {
    d[1] = anyNonZero(items, 14, 27);
    d[5] = anyNonZero(items, 1, 13);
  } else if (section == "D1") {
    // D1 and D2 test for a positive total, so entries that net to zero or less raise nothing,
    // while D3, D4 and D6 test for any non-zero item. Both D1 parts save all 34 items under "D1",
    // so either save sets flags 3, 4 and 5 from the whole record.
    d[2] = sumItems(items, 2, 8) > zero;
    d[3] = d[4] = sumItems(items, 9, 34) > zero;
  } else if (section == "D2") {
    d[3] = d[4] = sumItems(items, 1, 51) > zero;
  } else if (section == "D4") {
    d[2] = anyNonZero(items, 1, 22);
  } else if (section == "D6") {
    f.resercan = anyNonZero(items, 15, 31);
  }
  return f;
}

}  // namespace mx::taxcalc
