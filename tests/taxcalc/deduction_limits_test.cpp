// The limits of the deduction groups, their application against the tax, and the distribution
// of what was applied back into the deduction records.
#include "taxcalc/deduction_limits.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace mx::taxcalc {
namespace {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

// A deduction summary with the given elements (element number, amount).
DeductionSummary summary(std::initializer_list<std::pair<int, Money>> elements) {
  DeductionSummary d{};
  for (const auto& [k, v] : elements) d.at(k - 1) = v;
  return d;
}

Items itemsOf(std::initializer_list<std::pair<int, Money>> values) {
  Items items{};
  for (const auto& [n, v] : values) item(items, n) = v;
  return items;
}

TEST(DeductionCaps, CapIsTheRoundedProductButTheTestUsesTheExactOne) {
  struct Case {
    Money amount, q;
    int percent;
    Money capped;
    const char* why;
  } cases[] = {
      {400_eur, 1000_eur, 25, 250_eur, "above: the cap"},
      {250_eur, 1000_eur, 25, 250_eur, "equal: not above"},
      {100_eur, 1000_eur, 25, 100_eur, "below"},
      // 25 % of 10.03 is 2.5075, rounded 2.51; 2.51 is above the exact product.
      {2.51_eur, 10.03_eur, 25, 2.51_eur, "above the exact product, cap rounded up"},
      // 25 % of 10.01 is 2.5025, rounded 2.50: 2.50 is not above it and stays.
      {2.50_eur, 10.01_eur, 25, 2.50_eur, "below the exact product"},
      {2.51_eur, 10.01_eur, 25, 2.50_eur, "above: rounded cap"},
      {-5_eur, 1000_eur, 15, -5_eur, "negative amounts are below any cap"},
  };
  for (const Case& c : cases) EXPECT_EQ(capAt(c.amount, c.q, c.percent), c.capped) << c.why;
  // 10 % of 1,000.05 is 100.005 (rounded 100.01): 100.01 exceeds it, 100.00 does not.
  EXPECT_TRUE(exceedsPercent(100.01_eur, 1000.05_eur, 10));
  EXPECT_FALSE(exceedsPercent(100.00_eur, 1000.05_eur, 10));
}

TEST(DeductionCaps, PartnersFactorOnlyForTransparencyTypeThree) {
  EXPECT_EQ(partnersFactor("3", "3", 40), 0.40_dec);
  EXPECT_EQ(partnersFactor("3", "3", 33.333_dec), 0.33_dec);
  EXPECT_EQ(partnersFactor("3", "2", 40), 1);
  EXPECT_EQ(partnersFactor("0", "3", 40), 1);
  // Percentages out of range: none of the partners, or all of them.
  EXPECT_EQ(partnersFactor("3", "3", 0), 0);
  EXPECT_EQ(partnersFactor("3", "3", -5), 0);
  EXPECT_EQ(partnersFactor("3", "3", 150), 1);
}

struct LimitCase {
  const char* name;
  Money q;
  DeductionSummary deduc;
  Decimal factor;
  int l4item;
  Money maximum;
};

TEST(LimitedMaxima, GroupsCappedAsPercentagesOfTheTax) {
  const LimitCase cases[] = {
      // D1 items 2..8 total 400 against 1,000: 25 % = 250.
      {"first D1 group", 1000_eur, summary({{2, 400_eur}}), 1, 3, 250_eur},
      // Item 1: 200 capped at 150 (15 %), plus 100 = 250, not above 25 %.
      {"D1 item 1 at 15 % then 25 %", 1000_eur, summary({{1, 200_eur}, {2, 100_eur}}), 1, 3,
       250_eur},
      // 120 stays (below 150), plus 100 = 220.
      {"D1 item 1 below its cap", 1000_eur, summary({{1, 120_eur}, {2, 100_eur}}), 1, 3, 220_eur},
      // Joint group 600, D2 reference 50 (not above 100): 25 % = 250.
      {"joint group at 25 %", 1000_eur, summary({{3, 600_eur}, {7, 50_eur}}), 1, 7, 250_eur},
      // Reference 150 above 100: 50 % = 500.
      {"joint group at 50 %", 1000_eur, summary({{6, 600_eur}, {7, 150_eur}}), 1, 7, 500_eur},
      // Reference exactly 10 %: not above, 25 %.
      {"reference equal to 10 %", 1000_eur, summary({{3, 600_eur}, {7, 100_eur}}), 1, 7, 250_eur},
      // q 1,000.05: 10 % is 100.005; 100.01 exceeds it: 50 % = 500.025 -> 500.03.
      {"reference against the exact 10 %", 1000.05_eur,
       summary({{3, 300_eur}, {6, 300_eur}, {7, 100.01_eur}}), 1, 7, 500.03_eur},
      // 100.00 does not: 25 % = 250.0125 -> 250.01.
      {"reference just under", 1000.05_eur, summary({{3, 600_eur}, {7, 100_eur}}), 1, 7,
       250.01_eur},
      {"first D3 group uncapped", 1000_eur, summary({{8, 5000_eur}}), 1, 4, 5000_eur},
      {"D2 reduced amounts uncapped", 1000_eur, summary({{5, 80.01_eur}}), 1, 6, 80.01_eur},
      // D4 items 1..6 of 400: each below 500, together capped at 500.
      {"D4 own limits", 1000_eur,
       summary({{11, 400_eur},
                {12, 400_eur},
                {13, 400_eur},
                {14, 400_eur},
                {15, 400_eur},
                {16, 400_eur}}),
       1, 8, 500_eur},
      // D4 item 7 at 60 % (reference 0) and items 8..22 at 70 %: 600 + 700.
      {"D4 items 7..22 at 60 % and 70 %", 1000_eur, summary({{17, 900_eur}, {18, 900_eur}}), 1, 8,
       1300_eur},
      // Reference 101 above 100: 90 % and 100 %: 900 + 900 (below 1,000).
      {"D4 items 7..22 at 90 % and 100 %", 1000_eur,
       summary({{10, 101_eur}, {17, 950_eur}, {18, 900_eur}}), 1, 8, 1800_eur},
      // Non-resident partners 40 %: 1,000 of D2 reduced amounts count 400.
      {"partners' factor on D2 reduced", 10000_eur, summary({{5, 1000_eur}}), 0.40_dec, 6, 400_eur},
      // Joint group 1,000 x 0.40 = 400, below 25 % of 10,000.
      {"partners' factor on the joint group", 10000_eur, summary({{3, 1000_eur}}), 0.40_dec, 7,
       400_eur},
      // D4 item 1 300 (no factor) + item 7 500 x 0.4 = 200 + items 8..22 1,000 x 0.4 = 400.
      {"partners' factor on D4 items 7..22 only", 10000_eur,
       summary({{11, 300_eur}, {17, 500_eur}, {18, 1000_eur}}), 0.40_dec, 8, 900_eur},
  };
  for (const LimitCase& c : cases) {
    Items l4{};
    item(l4, 1) = c.q;
    prefillDeductions(l4, c.deduc);
    EXPECT_EQ(F_LIMILIQU(l4, c.deduc, c.factor).of(c.l4item), c.maximum) << c.name;
  }
}

TEST(LimitedMaxima, EnteredItemsFiveAndNineAreTheirOwnMaxima) {
  Items l4 = itemsOf({{1, 1000_eur}, {9, 30_eur}});
  const DeductionSummary d = summary({{24, 700_eur}});
  prefillDeductions(l4, d);
  EXPECT_EQ(item(l4, 5), 700_eur);
  const LimitedMaxima m = F_LIMILIQU(l4, d, 1);
  EXPECT_EQ(m.of(5), 700_eur);
  EXPECT_EQ(m.of(9), 30_eur);
}

TEST(DeductionApplication, GroupsTakeTheTaxInTheirFixedOrder) {
  LimitedMaxima wide;
  wide.byItem.fill(100000_eur);
  // Tax available 100: item 13 takes 80, item 18 the 20 left, item 17 nothing.
  Items l4 = itemsOf({{1, 100_eur}, {3, 80_eur}, {8, 50_eur}, {7, 50_eur}});
  EXPECT_EQ(F_APLIDEDU(l4, wide), 100_eur);
  EXPECT_EQ(item(l4, 13), 80_eur);
  EXPECT_EQ(item(l4, 18), 20_eur);
  EXPECT_EQ(item(l4, 17), 0_eur);

  // Order 13, 18, 17, 15, 14, 16 over 1,000 less item 2 (100) and item 9 (50): 850.
  Items all = itemsOf({{1, 1000_eur},
                       {2, 100_eur},
                       {9, 50_eur},
                       {3, 100_eur},
                       {8, 200_eur},
                       {7, 300_eur},
                       {5, 200_eur},
                       {4, 100_eur},
                       {6, 100_eur}});
  EXPECT_EQ(F_APLIDEDU(all, wide), 850_eur);
  const std::pair<int, Money> expected[] = {{13, 100_eur}, {18, 200_eur}, {17, 300_eur},
                                            {15, 200_eur}, {14, 50_eur},  {16, 0_eur},
                                            {19, 50_eur}};
  for (const auto& [n, v] : expected) EXPECT_EQ(item(all, n), v) << "item " << n;
}

TEST(DeductionApplication, AppliedItemsStartAtTheSmallerOfMaximumAndEntry) {
  Items l4 = itemsOf({{1, 10000_eur}, {3, 400_eur}, {7, -20_eur}, {9, 80_eur}});
  LimitedMaxima m;
  m.of(3) = 250_eur;
  m.of(7) = 500_eur;
  m.of(9) = 60_eur;
  // 250 applied of item 3; a negative entry applies nothing.
  EXPECT_EQ(F_APLIDEDU(l4, m), 250_eur);
  EXPECT_EQ(item(l4, 13), 250_eur);
  EXPECT_EQ(item(l4, 17), 0_eur);
  EXPECT_EQ(item(l4, 19), 60_eur) << "item 9 within the value it opened with";
}

TEST(DeductionApplication, NothingAvailableWhenTheSubtractedItemsExceedTheTax) {
  LimitedMaxima wide;
  wide.byItem.fill(100000_eur);
  Items l4 = itemsOf({{1, 100_eur}, {2, 80_eur}, {9, 40_eur}, {3, 10_eur}});
  EXPECT_EQ(F_APLIDEDU(l4, wide), 0_eur);
  EXPECT_EQ(item(l4, 13), 0_eur);
}

TEST(DeductionDistribution, FirstD1GroupWithinItsBudget) {
  // q 1,000, applied (budget) 250. Item 1: 200 capped at 150. Items 2..8 run within 35 %
  // (350) but the budget leaves 100 for item 2.
  const Items l4 = itemsOf({{1, 1000_eur}, {13, 250_eur}});
  DeductionRecords r;
  r.D1 = itemsOf({{1, 200_eur}, {2, 150_eur}, {3, 90_eur}});
  F_CALCUDED(l4, {}, r);
  EXPECT_EQ(item(*r.D1, 35), 150_eur);
  EXPECT_EQ(item(*r.D1, 36), 250_eur);

  // D1 items 2..8 totalling 400 with 250 applied: slot 36 = 250.
  DeductionRecords r2;
  r2.D1 = itemsOf({{2, 100_eur}, {3, 300_eur}});
  F_CALCUDED(l4, {}, r2);
  EXPECT_EQ(item(*r2.D1, 35), 0_eur);
  EXPECT_EQ(item(*r2.D1, 36), 250_eur);
}

TEST(DeductionDistribution, RunOverTheFirstGroupStopsAtThirtyFivePercent) {
  // Budget 500 does not bind: item 1 100, item 2 200 (placed 300), item 3 negative places 0,
  // item 4 only 50 of its 80 (300 + 80 is above 35 % = 350).
  const Items l4 = itemsOf({{1, 1000_eur}, {13, 500_eur}});
  DeductionRecords r;
  r.D1 = itemsOf({{1, 100_eur}, {2, 200_eur}, {3, -40_eur}, {4, 80_eur}});
  F_CALCUDED(l4, {}, r);
  EXPECT_EQ(item(*r.D1, 35), 100_eur);
  EXPECT_EQ(item(*r.D1, 36), 350_eur);
}

TEST(DeductionDistribution, JointRunContinuesFromD1IntoD2) {
  // Reference 0: 25 % of 1,000 = 250. D1 items 9, 10: 100 and 50; D2 item 1: 100 of 200.
  const Items l4 = itemsOf({{1, 1000_eur}, {17, 400_eur}});
  DeductionRecords r;
  r.D1 = itemsOf({{9, 100_eur}, {10, 50_eur}});
  r.D2 = itemsOf({{1, 200_eur}});
  F_CALCUDED(l4, {}, r);
  EXPECT_EQ(item(*r.D1, 37), 150_eur);
  EXPECT_EQ(item(*r.D2, 52), 250_eur) << "the run total, D1 part included";

  // Reference 150 (above 100, no factor): 50 % = 500, the budget 400 binds.
  DeductionRecords r50;
  r50.D1 = itemsOf({{9, 100_eur}, {10, 50_eur}});
  r50.D2 = itemsOf({{1, 400_eur}});
  F_CALCUDED(l4, summary({{7, 150_eur}}), r50);
  EXPECT_EQ(item(*r50.D2, 52), 400_eur);
}

TEST(DeductionDistribution, D3ItemsIntoTheirSlotsWithinTheirBudgets) {
  const Items l4 = itemsOf({{1, 1000_eur}, {14, 100_eur}, {15, 30_eur}});
  DeductionRecords r;
  r.D3 = itemsOf({{1, 60_eur}, {2, -5_eur}, {3, 70_eur}, {14, 50_eur}, {15, 10_eur}});
  F_CALCUDED(l4, {}, r);
  const std::pair<int, Money> expected[] = {{31, 60_eur}, {32, 0_eur},  {33, 40_eur},
                                            {34, 0_eur},  {44, 30_eur}, {45, 0_eur}};
  for (const auto& [slot, v] : expected) EXPECT_EQ(item(*r.D3, slot), v) << "slot " << slot;
}

TEST(DeductionDistribution, D4OwnLimitsThenTogetherThenTheJointRun) {
  // Item 1 700 capped at 500; item 2 300. Budget 2,000 - 800 leaves 1,200. Together within
  // 60 % (600): 500 and 100. Items 8..22 (1,000) within 60 % (reference 0): 600.
  const Items l4 = itemsOf({{1, 1000_eur}, {18, 2000_eur}});
  DeductionRecords r;
  r.D4 = itemsOf({{1, 700_eur}, {2, 300_eur}, {8, 1000_eur}});
  F_CALCUDED(l4, {}, r);
  EXPECT_EQ(item(*r.D4, 25), 500_eur);
  EXPECT_EQ(item(*r.D4, 26), 100_eur);
  EXPECT_EQ(item(*r.D4, 32), 600_eur);

  // Reference 200 above 100: 90 % (900) for items 8..22.
  DeductionRecords r90;
  r90.D4 = itemsOf({{8, 1000_eur}});
  F_CALCUDED(l4, summary({{10, 200_eur}}), r90);
  EXPECT_EQ(item(*r90.D4, 32), 900_eur);

  // Budget 900: items 1 and 2 take 800 of it (not given back by the 60 % run), 100 is left.
  DeductionRecords tight;
  tight.D4 = itemsOf({{1, 700_eur}, {2, 300_eur}, {8, 1000_eur}});
  F_CALCUDED(itemsOf({{1, 1000_eur}, {18, 900_eur}}), {}, tight);
  EXPECT_EQ(item(*tight.D4, 32), 100_eur);
}

TEST(DeductionDistribution, MissingRecordsStayMissingAndReadAsZeros) {
  const Items l4 = itemsOf({{1, 1000_eur}, {17, 400_eur}});
  DeductionRecords r;
  r.D2 = itemsOf({{1, 200_eur}});
  F_CALCUDED(l4, {}, r);
  EXPECT_FALSE(r.D1.has_value());
  EXPECT_FALSE(r.D3.has_value());
  EXPECT_FALSE(r.D4.has_value());
  EXPECT_EQ(item(*r.D2, 52), 200_eur);
}

}  // namespace
}  // namespace mx::taxcalc
