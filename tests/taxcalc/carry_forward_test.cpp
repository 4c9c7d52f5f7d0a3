// The carry-forward screens' pure part: the totals and recomputed items of each screen, the
// page flags a saved record raises, the deduction summary a record gives, and the layouts.
#include "taxcalc/carry_forward.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "store/working_set.h"

namespace mx::taxcalc {
namespace {
using namespace platform::literals;
using platform::Money;

// Items of a screen (item n is element n - 1), zero but the given ones.
std::vector<Money> itemsWith(std::initializer_list<std::pair<int, Money>> given, int count = 70) {
  // Default-constructed Money elements stand for the zero items, and every given n must lie in
  // 1..count; the default 70 reaches item 70, the highest item the tests below use.
  std::vector<Money> items(static_cast<std::size_t>(count));
  // Item n lands at element n - 1, so {54, x} sets items[53]; if an item is given twice, the later
  // value is the one kept.
  for (const auto& [n, value] : given) items[static_cast<std::size_t>(n - 1)] = value;
  return items;
}

TEST(CarryForwardTotals, NegativeBasesTotalGoesToItem29OrForACooperativeToItem30) {
  // Items 21..23 exist only for companies that are not cooperatives.
  auto items = itemsWith(
      {{1, 1000_eur}, {20, 0.01_eur}, {21, 5_eur}, {23, -2.50_eur}, {29, 7_eur}, {30, 9_eur}});
  // The copy is taken before the first call because F_DEDUC_5 writes its total into the vector it
  // is given, and the cooperative run must start from the same items 29 and 30.
  auto other = items;
  // Not a cooperative: item 1 plus items 20 to 23 gives 1000 + 0.01 + 5 - 2.50 = 1002.51, shown at
  // row 18, column 66 and stored in item 29 (element 28).
  EXPECT_EQ(F_DEDUC_5(items, false), (std::vector<DeducShown>{{18, 66, 1002.51_eur}}));
  EXPECT_EQ(items[28], 1002.51_eur);
  EXPECT_EQ(items[29], 9_eur) << "item 30 is the cooperatives'";

  // For a cooperative, items 21 to 23 drop out, leaving 1000 + 0.01 = 1000.01. It is shown two
  // rows higher, at row 16, and stored in item 30 (element 29).
  EXPECT_EQ(F_DEDUC_5(other, true), (std::vector<DeducShown>{{16, 66, 1000.01_eur}}));
  EXPECT_EQ(other[29], 1000.01_eur);
  EXPECT_EQ(other[28], 7_eur) << "item 29 is left alone for a cooperative";
}

TEST(CarryForwardTotals, AmountsLessTwentyPercentRoundTheTwentyPercentToTheCent) {
  struct Case {
    Money amount, less20;
  } cases[] = {
      {100.01_eur, 80.01_eur},  // 20 % is 20.002, stored 20.00
      {0.03_eur, 0.02_eur},     // 0.006 rounds up to 0.01
      {12.34_eur, 9.87_eur},    // 2.468 rounds to 2.47
      {-100.01_eur, -80.01_eur}, {999999.99_eur, 799999.99_eur}, {0_eur, 0_eur},
  };
  // Each amount goes in item 54. Item 61 is fixed at 1, so item 70 is always 1 less its 20 %,
  // which is 0.80. Item 62 holds 3 to show that the screen neither reads nor clears it.
  for (const Case& c : cases) {
    auto items = itemsWith({{54, c.amount}, {61, 1_eur}, {62, 3_eur}});
    const auto shown = F_DEDUC_21(items);
    // Item 63 (element 62) receives item 54 less its twenty percent, with the twenty percent
    // rounded to the cent before the subtraction. For example, 100.01 less 20.00 gives 80.01, and
    // -100.01 less -20.00 gives -80.01.
    EXPECT_EQ(items[62], c.less20) << c.amount;
    EXPECT_EQ(items[69], 0.80_eur);
    EXPECT_EQ(items[61], 3_eur) << "item 62 is not used";
    // The screen draws ten totals, and this test checks only the first and the last two.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0], (DeducShown{8, 66, c.less20}));
    // Row 16, column 40 adds the unreduced items 54 and 61. Column 66 on the same row adds the
    // reduced items 63 and 70, so for 12.34 it shows 9.87 + 0.80 = 10.67.
    EXPECT_EQ(shown[8], (DeducShown{16, 40, c.amount + 1_eur}));
    EXPECT_EQ(shown[9], (DeducShown{16, 66, c.less20 + 0.80_eur}));
  }
}

TEST(CarryForwardTotals, EachScreenDrawsItsTotalsWithoutChangingItsItems) {
  const auto items = itemsWith(
      {{1, 1_eur},   {2, 2_eur},   {8, 8_eur},     {9, 9_eur},    {12, 12_eur},   {13, 13_eur},
       {14, 14_eur}, {15, 15_eur}, {18, 18_eur},   {20, 20_eur},  {22, 22_eur},   {23, 23_eur},
       {26, 26_eur}, {27, 27_eur}, {34, 34_eur},   {40, 40_eur},  {44, 44_eur},   {45, 45_eur},
       {48, 48_eur}, {51, 51_eur}, {52, 1000_eur}, {53, 500_eur}, {35, -0.01_eur}});
  // The context's single value, 100, is the amount both D2 screens show at row 5 and add to their
  // running total: 471.99 + 100 = 571.99.
  const DeducContext context{100_eur};
  struct Case {
    DeducScreen screen;
    std::vector<DeducShown> shown;
  } cases[] = {
      {DeducScreen::D1Part1, {{10, 66, 10_eur}}},
      // 9 + 12..15 + 18 + 20 + 22 + 23 + 26 + 27 + 34
      {DeducScreen::D1Part2, {{19, 66, 233_eur}}},
      // items 1..51 (52, applied, and 53, the reference, left out): 11 + 233 - 0.01 + 228
      {DeducScreen::D2Part1, {{5, 66, 100_eur}, {20, 66, 471.99_eur}, {21, 66, 571.99_eur}}},
      {DeducScreen::D2Part2, {{5, 66, 100_eur}, {19, 66, 471.99_eur}, {20, 66, 571.99_eur}}},
      {DeducScreen::D3, {{11, 66, 32_eur}, {21, 66, 165_eur}}},
      {DeducScreen::D4, {{21, 66, 134_eur}}},
      {DeducScreen::D7, {{13, 23, 3_eur}, {13, 44, 72_eur}, {19, 23, 40_eur}, {19, 44, 93_eur}}},
      {DeducScreen::D8, {{14, 23, 11_eur}, {14, 44, 75_eur}, {19, 44, 49_eur}, {21, 23, 27_eur}}},
      // item r less items r + 5 and r + 10, r = 15..19
      {DeducScreen::D6,
       {{8, 67, -5_eur}, {9, 67, -26_eur}, {10, 67, -49_eur}, {11, 67, -5_eur}, {12, 67, 0_eur}}},
  };
  for (const Case& c : cases) {
    // Each screen gets a fresh copy, so the check that follows catches any item a screen writes
    // back; these screens only draw totals.
    auto copy = items;
    // D1Part1 leaves out item 1 and shows only items 2 to 8 (2 + 8 = 10). D6's first row is item
    // 15 less items 20 and 25: 15 - 20 - 0 = -5.
    EXPECT_EQ(recomputeDeduc(c.screen, copy, context), c.shown)
        << deducLayout(c.screen).section << " part " << deducLayout(c.screen).part;
    EXPECT_EQ(copy, items);
  }
}

TEST(CarryForwardTotals, ShortItemListIsRefused) {
  // A 29-item list stops short of item 30, which D5 writes for a cooperative, and recomputeDeduc
  // refuses it with std::invalid_argument.
  std::vector<Money> items(29);
  EXPECT_THROW(recomputeDeduc(DeducScreen::D5, items, {}), std::invalid_argument);
}

TEST(CarryForwardFlags, SavedRecordRaisesThePageFlagsOfWhatItHolds) {
  struct Case {
    const char* what;
    const char* section;
    std::vector<Money> items;
    bool cooperative;
    std::set<int> dedu;  // k of M_REGDEDUk
    // The flag defaults to false, so only the D6 case with item 31 expects it raised.
    bool resercan = false;
  } cases[] = {
      {"D5 saved empty", "D5", itemsWith({}), false, {1}},
      {"D5 of a cooperative", "D5", itemsWith({{1, 5_eur}}), true, {7}},
      {"D7 saved empty", "D7", itemsWith({}), false, {1}},
      {"D8 saved empty", "D8", itemsWith({}), false, {2}},
      {"D1 first group cancelling out", "D1", itemsWith({{2, 5_eur}, {8, -5_eur}}), false, {}},
      {"D1 first group above 0", "D1", itemsWith({{2, 0.01_eur}}), false, {3}},
      {"D1 item 1 has no say", "D1", itemsWith({{1, 50_eur}}), false, {}},
      {"D1 second group above 0", "D1", itemsWith({{34, 1_eur}}), false, {4, 5}},
      {"D2 deductions above 0", "D2", itemsWith({{51, 1_eur}}), false, {4, 5}},
      {"D2 below 0", "D2", itemsWith({{1, -1_eur}}), false, {}},
      {"D2 reference and reduced amounts only",
       "D2",
       itemsWith({{53, 9_eur}, {54, 9_eur}, {63, 7.20_eur}}),
       false,
       {}},
      {"D3 second group negative", "D3", itemsWith({{27, -1_eur}}), false, {2}},
      {"D3 amount beside the first group", "D3", itemsWith({{13, 1_eur}}), false, {6}},
      {"D4 joint-limit item negative", "D4", itemsWith({{22, -3_eur}}), false, {3}},
      {"D4 reference amount only", "D4", itemsWith({{24, 3_eur}}), false, {}},
      {"D6 item 31", "D6", itemsWith({{31, 1_eur}}), false, {}, true},
      {"D6 items without field", "D6", itemsWith({{14, 1_eur}, {32, 1_eur}}), false, {}},
  };
  for (const Case& c : cases) {
    // Flags not listed keep their default in the expectation, and the whole struct is compared.
    // Each case therefore also asserts that no other M_REGDEDU flag is raised.
    DeducFlags expected;
    // Flag k of M_REGDEDUk sits at index k - 1, so {4, 5} raises dedu[3] and dedu[4].
    for (const int k : c.dedu) expected.dedu[static_cast<std::size_t>(k - 1)] = true;
    expected.resercan = c.resercan;
    EXPECT_EQ(flagsRaisedBySave(c.section, c.items, c.cooperative), expected) << c.what;
  }
}

TEST(DeductionSummary, EachSectionRefreshesOnlyItsOwnElements) {
  const auto slots = itemsWith({{1, 1_eur},
                                {2, 2_eur},
                                {8, 8_eur},
                                {9, 9_eur},
                                {13, 13_eur},
                                {14, 14_eur},
                                {22, 22_eur},
                                {23, 23_eur},
                                {24, 24_eur},
                                {26, 26_eur},
                                {27, 27_eur},
                                {34, 34_eur},
                                {44, 44_eur},
                                {45, 45_eur},
                                {51, 51_eur},
                                {53, 53_eur},
                                {63, 63_eur},
                                {70, 70_eur}});
  struct Case {
    const char* section;
    std::map<int, Money> elements;  // element k of A_DEDUC
  } cases[] = {
      {"D1", {{1, 1_eur}, {2, 10_eur}, {3, 192_eur}, {4, 0_eur}}},
      {"D2", {{5, 133_eur}, {6, 343_eur}, {7, 53_eur}}},
      {"D3", {{8, 20_eur}, {24, 136_eur}}},
      {"D4",
       {{10, 24_eur},
        {11, 1_eur},
        {12, 2_eur},
        {13, 0_eur},
        {14, 0_eur},
        {15, 0_eur},
        {16, 0_eur},
        {17, 0_eur},
        {18, 66_eur}}},
      {"D7", {{28, 27_eur}, {32, 45_eur}, {33, 44_eur}}},
      {"D8", {{29, 22_eur}, {30, 73_eur}, {31, 27_eur}}},
      {"D5", {}},
      {"D6", {}},
  };
  for (const Case& c : cases) {
    std::array<Money, 33> summary;
    // Every element is preset to -1, so an element the section has no right to touch still reads
    // -1. An element wrongly cleared would read 0 instead.
    summary.fill(-1_eur);
    // All sections get the same slots, and D5 and D6 are expected to leave all 33 elements at -1.
    store::refreshDeductionSummary(summary, c.section, slots);
    for (int k = 1; k <= 33; ++k) {
      const auto found = c.elements.find(k);
      // Element k of A_DEDUC is summary[k - 1], and only the elements listed for the case may
      // differ from -1.
      EXPECT_EQ(summary[static_cast<std::size_t>(k - 1)],
                found == c.elements.end() ? -1_eur : found->second)
          << c.section << " element " << k;
    }
  }
}

TEST(CarryForwardLayouts, EveryFieldEditsOneItemOfItsRecordAndNoTwoCoverEachOther) {
  for (const bool cooperative : {false, true}) {
    // The run holds eleven screens whichever kind of company it is for; only the first one, D5,
    // changes for a cooperative.
    const auto run = deducRun(cooperative);
    ASSERT_EQ(run.size(), 11u);
    EXPECT_EQ(run.front(), cooperative ? DeducScreen::D5Cooperative : DeducScreen::D5);
    for (const DeducScreen screen : run) {
      const DeducLayout& layout = deducLayout(screen);
      std::set<int> items;
      std::map<int, std::vector<std::pair<int, int>>> spans;  // row: [from, to] of each column
      std::vector<Money> zeros(70);
      // All-zero items are enough here, because only the rows and columns of the drawn totals are
      // used, not their values.
      const auto shown = recomputeDeduc(screen, zeros, {});
      // Each span covers columns from..from + width - 1. A new span passes only if it ends before
      // an earlier span on its row starts or starts after that span ends. For example, a 12-wide
      // total at column 66 covers 66..77, inside the 78-column limit.
      const auto cover = [&](int row, int from, int width) {
        for (const auto& [a, b] : spans[row])
          EXPECT_TRUE(from + width - 1 < a || from > b)
              << layout.section << " part " << layout.part << " row " << row << " col " << from;
        spans[row].push_back({from, from + width - 1});
        EXPECT_LE(from + width - 1, 78) << layout.section;
      };
      for (const auto& group : layout.groups)
        for (const DeducField& f : group) {
          // A second field editing the same item on one screen makes insert return false.
          EXPECT_TRUE(items.insert(f.item).second) << layout.section << " item " << f.item;
          EXPECT_GE(f.item, 1);
          EXPECT_LE(f.item, layout.items);
          // Percent fields are 5 columns wide and money fields 12.
          cover(f.row, f.col, f.percent ? 5 : 12);
        }
      // Drawn totals join the same span map as the entry fields, so a total may not overlap any
      // field or other total.
      for (const DeducShown& s : shown) cover(s.row, s.col, 12);
    }
  }
}

}  // namespace
}  // namespace mx::taxcalc
