// The arithmetic of the tax base: the correction totals, the period threshold and the staged
// recomputation of A6, each figure worked out by hand in the case's comment.
#include "taxcalc/tax_base.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace mx::taxcalc {
namespace {
using namespace platform::literals;
using platform::Date;

using Items = std::map<int, Money>;

BaseItems baseItems(const Items& values) {
  BaseItems a{};
  for (const auto& [n, v] : values) item(a, n) = v;
  return a;
}

const Money kFullYear = offsetThreshold(365);

struct BaseCase {
  const char* name;
  bool cooperative;
  Money threshold;
  int step;
  Items given;
  Items expected;
  bool accepted = true;
};

const BaseCase kBaseCases[] = {
    // Nothing at all: a base of 0.
    {"all_zero", false, kFullYear, 0, {{6, 100_eur}}, {{40, 0_eur}, {25, 0_eur}, {4, 0_eur}}},
    // 900,000.00 <= P = 1,000,000.00: the whole base is offset, the 50 % does not apply.
    {"below_threshold_offsets_without_percentage",
     false,
     kFullYear,
     0,
     {{1, 900'000_eur}, {6, 50_eur}, {21, 1'200'000_eur}},
     {{17, 900'000_eur}, {25, 900'000_eur}, {40, 0_eur}}},
    // 2,000,000.00 > P: 70 % of 2,000,000.00 = 1,400,000.00 of the 3,000,000.00 pending;
    // base 2,000,000.00 - 1,400,000.00 = 600,000.00.
    {"percentage_limits_offset",
     false,
     kFullYear,
     0,
     {{1, 2'000'000_eur}, {6, 70_eur}, {21, 3'000'000_eur}},
     {{17, 1'400'000_eur}, {25, 1'400'000_eur}, {40, 600'000_eur}}},
    // 181 days: P = 495,890.41 < 600,000.00, so 70 % applies: 420,000.00 offset, base
    // 180,000.00 (a full year would offset all 600,000.00).
    {"short_period_lowers_threshold",
     false,
     offsetThreshold(181),
     0,
     {{1, 600'000_eur}, {6, 70_eur}, {21, 600'000_eur}},
     {{25, 420'000_eur}, {40, 180'000_eur}}},
    // Item 5 is outside the percentage: (2,000,000 - 1,000,000) x 70 % + 1,000,000 =
    // 1,700,000.00 offset; base 300,000.00.
    {"untouched_part_adds_to_limit",
     false,
     kFullYear,
     0,
     {{1, 2'000'000_eur}, {5, 1'000'000_eur}, {6, 70_eur}, {21, 3'000'000_eur}},
     {{17, 1'700'000_eur}, {25, 1'700'000_eur}, {40, 300'000_eur}}},
    // M = (2,000,000 + 5,000,000) x 70 % - 5,000,000 = -100,000: nothing is offset.
    {"negative_limit_offsets_nothing",
     false,
     kFullYear,
     0,
     {{1, 2'000'000_eur}, {5, -5'000'000_eur}, {6, 70_eur}, {21, 3'000'000_eur}},
     {{17, 0_eur}, {25, 0_eur}, {40, 2'000'000_eur}}},
    // Limit 10 % of 1,000.00 = 100.00: 60 applied, then 50 cut to 40, then 40 cut to 0; base
    // 1,000.00 - 100.00 = 900.00.
    {"capitalization_components_share_ten_percent",
     false,
     kFullYear,
     0,
     {{1, 1'000_eur}, {3, 60_eur}, {29, 50_eur}, {41, 40_eur}, {6, 100_eur}},
     {{4, 60_eur}, {30, 40_eur}, {42, 0_eur}, {40, 900_eur}}},
    // Components 30, 30, 30 (limit 100) and 2,000 pending: the offset is cut to 1,000 - 30 -
    // 30 = 940 (the third component is not deducted in this cut); base 1,000 - 90 - 940 = -30.
    {"offset_cut_leaves_out_third_component",
     false,
     kFullYear,
     0,
     {{1, 1'000_eur}, {3, 30_eur}, {29, 30_eur}, {41, 30_eur}, {6, 100_eur}, {21, 2'000_eur}},
     {{42, 30_eur}, {17, 1'000_eur}, {25, 940_eur}, {40, -30_eur}}},
    // Base -5,000.00: no capitalization, no offset, no reduction; additions bring it up to 0
    // in order: 3,000.00, then 4,000.00 cut to 2,000.00, then 1,000.00 cut to 0.
    {"negative_base_takes_levelling_additions_up_to_zero",
     false,
     kFullYear,
     0,
     {{1, -5'000_eur},
      {3, 100_eur},
      {6, 100_eur},
      {21, 1'000_eur},
      {7, 3'000_eur},
      {31, 4'000_eur},
      {43, 1'000_eur},
      {8, 500_eur}},
     {{4, 0_eur},
      {17, 0_eur},
      {25, 0_eur},
      {9, 3'000_eur},
      {33, 2'000_eur},
      {45, 0_eur},
      {10, 0_eur},
      {40, 0_eur}}},
    // Base 100,000.00, T = 10,000.00: 8,000.00 applied, 5,000.00 cut to 2,000.00, 1,000.00
    // cut to 0; the addition entered is not applied; base 90,000.00.
    {"positive_base_takes_levelling_reductions_up_to_ten_percent",
     false,
     kFullYear,
     0,
     {{1, 100'000_eur},
      {6, 100_eur},
      {7, 500_eur},
      {8, 8'000_eur},
      {32, 5'000_eur},
      {44, 1'000_eur}},
     {{9, 0_eur}, {10, 8'000_eur}, {34, 2'000_eur}, {46, 0_eur}, {40, 90'000_eur}}},
    // 30 days: P = 1,000,000 x 30 / 365 = 82,191.78 caps the reductions below T = 200,000.00;
    // base 2,000,000.00 - 82,191.78 = 1,917,808.22.
    {"levelling_reductions_capped_by_threshold",
     false,
     offsetThreshold(30),
     0,
     {{1, 2'000'000_eur}, {6, 100_eur}, {8, 150'000_eur}, {32, 100'000_eur}},
     {{10, 82'191.78_eur}, {34, 0_eur}, {40, 1'917'808.22_eur}}},
    // Negative entered levelling amounts count as 0.
    {"negative_levelling_entries_become_zero",
     false,
     kFullYear,
     0,
     {{1, 1'000_eur}, {6, 100_eur}, {8, -50_eur}, {7, -20_eur}},
     {{8, 0_eur}, {7, 0_eur}, {10, 0_eur}, {40, 1'000_eur}}},
    // B = 1,000 + 50 - 200 = 850: item 20 of 1,500.00 is applied as 850.00 (item 24 follows);
    // item 39 = 200 + 850 = 1,050; base 0.
    {"correction_limited_by_base",
     false,
     kFullYear,
     0,
     {{1, 1'000_eur}, {15, 50_eur}, {16, 200_eur}, {20, 1'500_eur}, {6, 100_eur}},
     {{28, 850_eur}, {24, 850_eur}, {38, 50_eur}, {39, 1'050_eur}, {40, 0_eur}}},
    // Opening after an earlier screen lowered the base from 1,000 to 500: the stored item 28
    // (1,000) and item 4 (100, 10 % of the old base) are recomputed: 28 = 500 leaves 0, so 4 = 0.
    {"step_zero_recomputes_every_stage",
     false,
     kFullYear,
     0,
     {{1, 500_eur},
      {20, 1'000_eur},
      {28, 1'000_eur},
      {24, 1'000_eur},
      {3, 100_eur},
      {4, 100_eur},
      {6, 100_eur}},
     {{28, 500_eur}, {24, 500_eur}, {4, 0_eur}, {40, 0_eur}}},
    // The same items after a levelling line (step 8): the stored item 28 and item 4 are kept.
    {"later_step_keeps_earlier_stages",
     false,
     kFullYear,
     8,
     {{1, 2'000_eur}, {20, 1'000_eur}, {28, 300_eur}, {3, 100_eur}, {4, 50_eur}, {6, 100_eur}},
     {{28, 300_eur}, {4, 50_eur}, {40, 1'650_eur}}},
    // Step 7, 800.00 typed with 500.00 pending: refused and replaced by 500.00.
    {"offset_above_pending_refused",
     false,
     kFullYear,
     7,
     {{1, 10'000_eur}, {6, 100_eur}, {21, 500_eur}, {17, 800_eur}},
     {{17, 500_eur}, {25, 500_eur}, {40, 9'500_eur}},
     false},
    // Step 7, 200.00 typed: kept and applied.
    {"offset_below_pending_kept",
     false,
     kFullYear,
     7,
     {{1, 10'000_eur}, {6, 100_eur}, {21, 500_eur}, {17, 200_eur}},
     {{17, 200_eur}, {25, 200_eur}, {40, 9'800_eur}}},
    // Step 7, a negative offset typed becomes 0.
    {"negative_offset_becomes_zero",
     false,
     kFullYear,
     7,
     {{1, 10'000_eur}, {6, 100_eur}, {21, 500_eur}, {17, -10_eur}},
     {{17, 0_eur}, {25, 0_eur}, {40, 10'000_eur}}},
    // Any other step asks for the whole pending amount again.
    {"other_steps_request_whole_pending",
     false,
     kFullYear,
     8,
     {{1, 10'000_eur}, {6, 100_eur}, {21, 500_eur}, {17, 200_eur}},
     {{17, 500_eur}, {25, 500_eur}, {40, 9'500_eur}}},
    // Cooperative, B = 10,000.00 + 1,000.01 = 11,000.01: the reduction is half, 5,500.005
    // rounded to 5,500.01; then 10 % of 5,500.00 = 550.00 of the 1,000.00 capitalization; no
    // offset (item 21 stays 0); base 5,500.00 - 550.00 = 4,950.00.
    {"cooperative_reduction_is_half_the_base",
     true,
     kFullYear,
     0,
     {{1, 10'000_eur}, {15, 1'000.01_eur}, {3, 1'000_eur}, {6, 100_eur}},
     {{19, 5'500.01_eur},
      {23, 5'500.01_eur},
      {27, 5'500.01_eur},
      {39, 5'500.01_eur},
      {4, 550_eur},
      {25, 0_eur},
      {40, 4'950_eur}}},
    // Cooperative, 8,000.00 typed (step 4): item 23 keeps it, item 27 is cut to half the base.
    {"cooperative_reduction_typed_above_half",
     true,
     kFullYear,
     4,
     {{1, 11'000.01_eur}, {19, 8'000_eur}, {6, 100_eur}},
     {{23, 8'000_eur}, {27, 5'500.01_eur}, {40, 5'500_eur}}},
    // Cooperative, 2,000.00 typed: applied; base 9,000.01, capitalization recomputed (step 4
    // is before its own) with nothing entered.
    {"cooperative_reduction_typed_below_half",
     true,
     kFullYear,
     4,
     {{1, 11'000.01_eur}, {19, 2'000_eur}, {6, 100_eur}},
     {{23, 2'000_eur}, {27, 2'000_eur}, {40, 9'000.01_eur}}},
    // A cooperative's reduction follows the base when an earlier line changes (step 1).
    {"cooperative_reduction_reset_by_earlier_line",
     true,
     kFullYear,
     1,
     {{1, 1'000_eur}, {15, 1'000_eur}, {19, 100_eur}, {23, 100_eur}, {27, 100_eur}, {6, 100_eur}},
     {{19, 1'000_eur}, {27, 1'000_eur}, {40, 1'000_eur}}},
};

void PrintTo(const BaseCase& c, std::ostream* out) {
  *out << c.name;
}

class BaseCases : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseCases, RecomputationGivesTheHandWorkedFigures) {
  const BaseCase& c = GetParam();
  BaseItems a = baseItems(c.given);
  EXPECT_EQ(F_AJUST_2(c.step, a, {c.cooperative, c.threshold}), c.accepted);
  for (const auto& [n, v] : c.expected) EXPECT_EQ(item(a, n), v) << "item " << n;
}

INSTANTIATE_TEST_SUITE_P(TaxBase, BaseCases, ::testing::ValuesIn(kBaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaxBase, ThresholdIsAMillionTimesDaysOverThreeHundredSixtyFive) {
  EXPECT_EQ(offsetThreshold(365), 1'000'000_eur);
  EXPECT_EQ(offsetThreshold(181), 495'890.41_eur);    // 181,000,000 / 365 = 495,890.4109...
  EXPECT_EQ(offsetThreshold(366), 1'002'739.73_eur);  // 366,000,000 / 365 = 1,002,739.726...
  EXPECT_EQ(offsetThreshold(1), 2'739.73_eur);        // 1,000,000 / 365 = 2,739.726...
}

TEST(TaxBase, PeriodDaysCountBothEndsAndRefuseABackwardPeriod) {
  std::string problem;
  EXPECT_EQ(periodDays(Date::fromYmd(2019, 1, 1), Date::fromYmd(2019, 12, 31), &problem), 365);
  EXPECT_EQ(periodDays(Date::fromYmd(2019, 7, 4), Date::fromYmd(2019, 12, 31), &problem), 181);
  EXPECT_EQ(periodDays(Date::fromYmd(2019, 5, 5), Date::fromYmd(2019, 5, 5), &problem), 1);
  EXPECT_TRUE(problem.empty());

  EXPECT_FALSE(periodDays(Date::fromYmd(2019, 12, 31), Date::fromYmd(2019, 1, 1), &problem));
  EXPECT_NE(problem.find("ANTES DE EMPEZAR"), std::string::npos) << problem;
  problem.clear();
  EXPECT_FALSE(periodDays(Date(), Date::fromYmd(2019, 1, 1), &problem));
  EXPECT_NE(problem.find("FALTAN"), std::string::npos) << problem;

  BaseContext ctx;
  ctx.MPERINI = Date::fromYmd(2019, 6, 30);
  ctx.MPERFIN = Date::fromYmd(2019, 6, 1);
  EXPECT_FALSE(baseRules(ctx, nullptr));
}

TEST(TaxBase, CorrectionTotalsLeaveTheFirstPairOfAOneOutOfTheTotals) {
  AdjustItems a1{};
  item(a1, 1) = 1'000_eur;
  item(a1, 2) = 250_eur;  // income tax correction
  item(a1, 22) = 50_eur;
  item(a1, 3) = 100_eur;
  item(a1, 14) = 20_eur;
  item(a1, 23) = 30_eur;
  F_AJUST_1(1, a1);
  EXPECT_EQ(item(a1, 38), 120_eur);    // 100 + 20
  EXPECT_EQ(item(a1, 39), 30_eur);     // 30
  EXPECT_EQ(item(a1, 40), 1'290_eur);  // 1,000 + 250 - 50 + 120 - 30

  AdjustItems a2{};
  item(a2, 1) = 1'290_eur;
  item(a2, 2) = 10_eur;
  item(a2, 16) = 5_eur;
  item(a2, 17) = 7_eur;  // beyond the screen's lines: not counted
  item(a2, 22) = 3_eur;
  item(a2, 36) = 1_eur;
  F_AJUST_1(2, a2);
  EXPECT_EQ(item(a2, 38), 15_eur);
  EXPECT_EQ(item(a2, 39), 4_eur);
  EXPECT_EQ(item(a2, 40), 1'301_eur);  // 1,290 + 15 - 4
}

TEST(TaxBase, OpeningPutsAnOutOfRangePercentageBackToAHundred) {
  for (const Money p : {0_eur, 150_eur, -5_eur}) {
    BaseItems a = baseItems({{6, p}});
    openBaseScreen(a, {}, {}, {false, kFullYear});
    EXPECT_EQ(item(a, 6), 100_eur) << p;
  }
  BaseItems a = baseItems({{6, 70_eur}});
  openBaseScreen(a, {}, {}, {false, kFullYear});
  EXPECT_EQ(item(a, 6), 70_eur);
}

TEST(TaxBase, OpeningTakesThePendingOffsetsOnlyForOtherCompanies) {
  ChainTotals chain;
  chain.result = 5'000_eur;
  BaseContext ctx;
  ctx.pendingOffsets = 1'000_eur;
  BaseItems a = baseItems({{19, 77_eur}, {23, 77_eur}, {27, 77_eur}, {6, 100_eur}});
  openBaseScreen(a, chain, ctx, {false, kFullYear});
  EXPECT_EQ(item(a, 1), 5'000_eur);
  EXPECT_EQ(item(a, 21), 1'000_eur);
  EXPECT_EQ(item(a, 27), 0_eur);
  EXPECT_EQ(item(a, 40), 4'000_eur);

  ctx.cooperative = true;
  BaseItems coop = baseItems({{17, 300_eur}, {21, 300_eur}, {25, 300_eur}, {6, 100_eur}});
  openBaseScreen(coop, chain, ctx, {true, kFullYear});
  EXPECT_EQ(item(coop, 21), 0_eur);
  EXPECT_EQ(item(coop, 25), 0_eur);
  EXPECT_EQ(item(coop, 40), 2'500_eur);  // half of 5,000 reduced
}

TEST(TaxBase, FlagsFollowANegativeBaseAndEnteredReserves) {
  EXPECT_FALSE(baseFlags(baseItems({})).regdedu1);
  EXPECT_FALSE(baseFlags(baseItems({})).regdedu7);
  EXPECT_TRUE(baseFlags(baseItems({{40, -0.01_eur}})).regdedu1);
  EXPECT_TRUE(baseFlags(baseItems({{44, 1_eur}})).regdedu7);
  EXPECT_TRUE(baseFlags(baseItems({{41, 1_eur}})).regdedu7);
  EXPECT_TRUE(baseFlags(baseItems({{47, 1_eur}})).regdedu7);
  // Applied amounts alone raise nothing.
  EXPECT_FALSE(baseFlags(baseItems({{4, 1_eur}, {10, 1_eur}})).regdedu7);
}

TEST(TaxBase, CooperativeSlotsAddTheFirstPairAndTheAppliedReserve) {
  ChainTotals chain{300_eur, 100_eur, 0_eur, 20_eur, 10_eur};
  const BaseItems a = baseItems(
      {{4, 900_eur}, {27, 2'000_eur}, {15, 1'000.01_eur}, {16, 1_eur}, {18, 40_eur}, {28, 15_eur}});
  const std::array<Money, 5> expected{320_eur,     // 300 + 20
                                      1'010_eur,   // 100 + 10 + 900
                                      2'000_eur,   // item 27
                                      999.01_eur,  // 1,000.01 - 1
                                      25_eur};     // 40 - 15
  EXPECT_EQ(cooperativeSlots(chain, a), expected);
}

// A small company from its accounting result to its tax base.
TEST(TaxBase, SmallCompanyFromAccountingResultToTaxBase) {
  BaseContext ctx;
  ctx.accountingResult = 48'250_eur;
  ctx.pendingOffsets = 20'000_eur;
  ctx.MPERINI = Date::fromYmd(2019, 1, 1);
  ctx.MPERFIN = Date::fromYmd(2019, 12, 31);
  ChainTotals chain;

  AdjustItems a[5]{};
  item(a[0], 2) = 12'062.50_eur;  // income tax of the year
  item(a[0], 9) = 1'500_eur;      // accounting depreciation above the tax tables
  item(a[1], 10) = 800_eur;       // fines
  item(a[2], 29) = 2'000_eur;     // exempt dividends
  for (int s = 1; s <= 5; ++s) {
    openAdjustScreen(s, a[s - 1], chain, ctx);
    confirmAdjustScreen(s, a[s - 1], chain, ctx);
  }
  EXPECT_EQ(item(a[0], 40), 61'812.50_eur);  // 48,250 + 12,062.50 + 1,500
  EXPECT_EQ(chain.positive, 2'300_eur);      // 1,500 + 800 (the income tax is not in it)
  EXPECT_EQ(chain.negative, 2'000_eur);
  EXPECT_EQ(chain.result, 60'612.50_eur);  // 61,812.50 + 800 - 2,000

  const std::optional<BaseRules> rules = baseRules(ctx, nullptr);
  ASSERT_TRUE(rules);
  BaseItems b = baseItems({{3, 3'000_eur}, {6, 70_eur}, {8, 5'000_eur}});
  openBaseScreen(b, chain, ctx, *rules);
  EXPECT_EQ(item(b, 4), 3'000_eur);    // under 10 % of 60,612.50 = 6,061.25
  EXPECT_EQ(item(b, 25), 20'000_eur);  // under the threshold: all of it, <= 60,612.50 - 3,000
  EXPECT_EQ(baseAfterOffset(b), 37'612.50_eur);
  EXPECT_EQ(item(b, 10), 3'761.25_eur);  // 10 % of 37,612.50
  EXPECT_EQ(item(b, 40), 33'851.25_eur);
  EXPECT_FALSE(baseFlags(b).regdedu1);
  EXPECT_TRUE(baseFlags(b).regdedu7);
}

}  // namespace
}  // namespace mx::taxcalc
