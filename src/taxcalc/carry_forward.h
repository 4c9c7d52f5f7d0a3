// The loss and deduction carry-forward screens as tables and pure functions: where each item
// of the D sections is entered, the totals each screen recomputes and draws, and which page
// flags a saved record raises. The screens (carry_forward_screens.h) only draw what these
// return.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/money.h"

namespace mx::taxcalc {

// The screens of the run, in their fixed order (D5 has a variant for cooperatives).
enum class DeducScreen {
  D5,
  D5Cooperative,
  D1Part1,
  D1Part2,
  D2Part1,
  D2Part2,
  D2Part3,
  D3,
  D7,
  D8,
  D4,
  D6
};

// One entry field: item `item` of the section at row, column; percentages take "99.99".
struct DeducField {
  int row;
  int col;
  int item;
  bool percent = false;
};

struct DeducLayout {
  std::string_view section;                     // "D5"
  int items;                                    // how many slots the screen loads and writes back
  int part;                                     // 1.. within the section
  std::vector<std::vector<DeducField>> groups;  // entered one group after the other
};

// A value the screen draws (a total or a recomputed item) at row, column.
struct DeducShown {
  int row;
  int col;
  platform::Money value;
  friend bool operator==(const DeducShown&, const DeducShown&) = default;
};

inline constexpr std::string_view kDeducAmountPicture = "99999,999.99";
inline constexpr std::string_view kDeducPercentPicture = "99.99";

// The screens a company runs through, in order: eleven, the cooperative's D5 for a
// cooperative in place of the other.
std::vector<DeducScreen> deducRun(bool cooperative);
const DeducLayout& deducLayout(DeducScreen screen);

// What the recomputations need beyond the screen's items: element 3 of A_DEDUC (the D1
// second-group total that the D2 screens add their own to).
struct DeducContext {
  platform::Money element3;
};

// The recomputation and totals of each screen, over its items (item n is items[n - 1]; the
// span holds at least the screen's item count). Recomputed items are written into `items`.
// D5: item 29 := items 1..23 (item 30 := items 1..20 for a cooperative).
std::vector<DeducShown> F_DEDUC_5(std::span<platform::Money> items, bool cooperative);
std::vector<DeducShown> F_DEDUC_1(std::span<const platform::Money> items, int part);
// D2 parts 1 and 2: element 3, the total of items 1..51 and that total plus element 3.
std::vector<DeducShown> F_DEDUC_2(std::span<const platform::Money> items, int part,
                                  const DeducContext& context);
// D2 part 3: item k + 9 := item k less its 20 % rounded to the cent (k = 54..61), and the
// totals of both columns.
std::vector<DeducShown> F_DEDUC_21(std::span<platform::Money> items);
std::vector<DeducShown> F_DEDUC_3(std::span<const platform::Money> items);
std::vector<DeducShown> F_DEDUC_4(std::span<const platform::Money> items);
// D6: the remainder of each of the five rows, item r - item (r + 5) - item (r + 10).
std::vector<DeducShown> F_DEDUC_6(std::span<const platform::Money> items);
std::vector<DeducShown> F_DEDUC_7(std::span<const platform::Money> items);
std::vector<DeducShown> F_DEDUC_8(std::span<const platform::Money> items);

// The screen's own routine of the list above.
std::vector<DeducShown> recomputeDeduc(DeducScreen screen, std::span<platform::Money> items,
                                       const DeducContext& context);

// The page flags a saved record raises: M_REGDEDU1..7 (index 0..6) and M_RESERCAN.
struct DeducFlags {
  std::array<bool, 7> dedu{};
  bool resercan = false;
  friend bool operator==(const DeducFlags&, const DeducFlags&) = default;
};
DeducFlags flagsRaisedBySave(std::string_view section, std::span<const platform::Money> items,
                             bool cooperative);

}  // namespace mx::taxcalc
