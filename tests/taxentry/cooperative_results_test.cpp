// The cooperative screen's arithmetic: the accounting result split into the two columns, the
// extra-cooperative corrections as the return's totals less the cooperative ones, the bases.
#include "taxentry/cooperative_results.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace mx::taxentry {
namespace {

using namespace platform::literals;
using platform::Money;

// Item numbers not listed keep the value-initialised default; a number listed twice ends with its
// later value, since the pairs are assigned in order.
CooperativeItems itemsOf(std::initializer_list<std::pair<int, Money>> values) {
  CooperativeItems items{};
  for (const auto& [n, v] : values) coopItem(items, n) = v;
  return items;
}

// In the second case the expectations work out as 20,000 - 5,000 - 1,000 - 500 = 13,500 for item
// 9, 15,000 - 13,500 = 1,500 for item 15, and 1,500 - (4,000 - 1,000 - 200) = -1,300 for item 8.
// The loss case keeps the signs: -5,000.55 - (-3,000) = -2,000.55.
TEST(CooperativeResults, OpeningSplitsTheResultAndTheCorrections) {
  struct Case {
    const char* name;
    CooperativeItems in;
    Money accounting;
    Money coop, unassigned, extra, coopBase, extraBase;
  } cases[] = {
      {"only the accounting result: all extra-cooperative",
       {},
       12'000_eur,
       0_eur,
       12'000_eur,
       12'000_eur,
       0_eur,
       12'000_eur},
      {"results entered in both columns",
       itemsOf({{1, 20'000_eur},
                {2, 5'000_eur},
                {3, 1'000_eur},
                {28, 500_eur},
                {5, 4'000_eur},
                {6, 1'000_eur},
                {29, 200_eur}}),
       15'000_eur, 13'500_eur, -1'300_eur, 1'500_eur, 13'500_eur, 1'500_eur},
      // Corrections: the chain wrote the return's totals (23 positive, 24 negative, 25
      // reduction, 26 and 27 last-screen corrections); the cooperative column took part.
      {"corrections split between the columns",
       itemsOf({{1, 10'000_eur},
                {10, 300_eur},
                {11, 100_eur},
                {12, 50_eur},
                {14, 40_eur},
                {23, 1'000_eur},
                {24, 400_eur},
                {25, 150_eur},
                {26, 25_eur},
                {27, 60_eur}}),
       12'000_eur, 10'000_eur, 2'000_eur, 2'000_eur,
       // 10,000 + 300 - 100 - 50 + 25 (item 13 from 26) + 40
       10'215_eur,
       // 2,000 + 700 - 300 - 100 + 20
       2'320_eur},
      {"a loss", itemsOf({{1, -3'000_eur}}), -5'000.55_eur, -3'000_eur, -2'000.55_eur,
       -2'000.55_eur, -3'000_eur, -2'000.55_eur},
  };
  for (const Case& c : cases) {
    // openCooperative changes the items in place, so each case works on its own copy of c.in.
    CooperativeItems items = c.in;
    openCooperative(items, c.accounting);
    EXPECT_EQ(coopItem(items, 9), c.coop) << c.name;
    EXPECT_EQ(coopItem(items, 8), c.unassigned) << c.name;
    EXPECT_EQ(coopItem(items, 15), c.extra) << c.name;
    // The split must hold to the cent: items 9 and 15 add back to the accounting result.
    EXPECT_EQ(coopItem(items, 9) + coopItem(items, 15), c.accounting) << c.name;
    EXPECT_EQ(coopItem(items, 21), c.coopBase) << c.name;
    EXPECT_EQ(coopItem(items, 22), c.extraBase) << c.name;
    EXPECT_FALSE(cooperativeOutOfStep(items, c.accounting)) << c.name;
  }
}

// With a zero result and no cooperative corrections, each extra-cooperative item equals its return
// total: 23 gives 16, 24 gives 17, 25 gives 18 and 27 gives 20, while the opening leaves 19 at
// zero.
TEST(CooperativeResults, ExtraCooperativeCorrectionsAreTheTotalsLessTheCooperativeOnes) {
  CooperativeItems items = itemsOf({{23, 1'000_eur}, {24, 400_eur}, {25, 150_eur}, {27, 60_eur}});
  openCooperative(items, 0_eur);
  EXPECT_EQ(coopItem(items, 16), 1'000_eur);
  EXPECT_EQ(coopItem(items, 17), 400_eur);
  EXPECT_EQ(coopItem(items, 18), 150_eur);
  EXPECT_EQ(coopItem(items, 20), 60_eur);
  EXPECT_EQ(coopItem(items, 19), 0_eur) << "not computed";
}

TEST(CooperativeResults, RecomputationAfterAFieldTouchesOnlyWhatTheFieldFeeds) {
  CooperativeItems items = itemsOf({{23, 1'000_eur}, {24, 400_eur}, {25, 150_eur}, {27, 60_eur}});
  openCooperative(items, 10'000_eur);

  // A correction of the cooperative column moves its own counterpart only.
  coopItem(items, 11) = 100_eur;
  coopItem(items, 10) = 300_eur;  // typed, but its row has not been left yet
  // Only item 17 follows item 11 (400 - 100 = 300); item 16 still ignores the 300 in item 10, yet
  // the cooperative base already counts it: 0 + 300 - 100 = 200.
  F_COOPE(2, items, 10'000_eur, 11);
  EXPECT_EQ(coopItem(items, 17), 300_eur);
  EXPECT_EQ(coopItem(items, 16), 1'000_eur);
  EXPECT_EQ(coopItem(items, 21), 200_eur);

  // Item 13 has no counterpart.
  coopItem(items, 13) = 5_eur;
  // The base takes item 13 in (200 + 5 = 205) while no extra-cooperative item moves.
  F_COOPE(2, items, 10'000_eur, 13);
  EXPECT_EQ(coopItem(items, 16), 1'000_eur);
  EXPECT_EQ(coopItem(items, 21), 205_eur);

  // A result moves the unassigned difference and both bases.
  coopItem(items, 1) = 4'000_eur;
  // A result of 4,000 leaves 10,000 - 4,000 = 6,000 unassigned, and the cooperative base becomes
  // 4,000 + 300 - 100 + 5 = 4,205; item 16 is still 1,000 in the extra base.
  F_COOPE(1, items, 10'000_eur, 1);
  EXPECT_EQ(coopItem(items, 9), 4'000_eur);
  EXPECT_EQ(coopItem(items, 8), 6'000_eur);
  EXPECT_EQ(coopItem(items, 21), 4'205_eur);
  EXPECT_EQ(coopItem(items, 22), 6'000_eur + 1'000_eur - 300_eur - 150_eur + 60_eur);
}

TEST(CooperativeResults, StoredResultsOutOfStepWithTheAccountingResult) {
  const CooperativeItems stored = itemsOf({{9, 4'000_eur}, {15, 6'000_eur}});
  // Items 9 and 15 add to exactly 10,000, so this record is in step; one cent more on the result,
  // or an empty record against 1 euro, is out of step.
  EXPECT_FALSE(cooperativeOutOfStep(stored, 10'000_eur));
  EXPECT_TRUE(cooperativeOutOfStep(stored, 10'000.01_eur));
  EXPECT_TRUE(cooperativeOutOfStep(CooperativeItems{}, 1_eur)) << "a missing record";
}

}  // namespace
}  // namespace mx::taxentry
