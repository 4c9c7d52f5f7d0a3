// The computations of the liquidation screens: the rate and gross tax by regime, the
// cooperative's adjustments and offset, the reductions, the deductions screen, the amounts
// subtracted and the final result.
#include "taxcalc/liquidation_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace mx::taxcalc {
namespace {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

Items itemsOf(std::initializer_list<std::pair<int, Money>> values) {
  Items items{};
  for (const auto& [n, v] : values) item(items, n) = v;
  return items;
}

LiquidationContext transparency(std::string type, Decimal res, Decimal nonres, Decimal unid) {
  LiquidationContext c;
  c.regime = "3";
  c.transparency = std::move(type);
  c.resident = res;
  c.nonResident = nonres;
  c.unidentified = unid;
  return c;
}

LiquidationContext cooperative(Money results, Money extra, Decimal rate, Money pending = {}) {
  LiquidationContext c;
  c.regime = "4";
  c.coopResults = results;
  c.extraCoopResults = extra;
  c.coopRate = rate;
  c.coopPending = pending;
  return c;
}

LiquidationContext with(std::function<void(LiquidationContext&)> change) {
  LiquidationContext c;
  change(c);
  return c;
}

struct L1Case {
  const char* name;
  LiquidationContext ctx;
  Money base;
  Items stored;  // the record as loaded (item 1 is replaced by the base)
  bool existed;
  Money rate, gross, result;
};

TEST(GrossTax, RateAndGrossTaxByRegime) {
  const auto newCompany = [](const char* size, long days) {
    return with([=](LiquidationContext& c) {
      c.size = size;
      c.periodDays = days;
    });
  };
  const auto regime = [](const char* r) {
    return with([=](LiquidationContext& c) { c.regime = r; });
  };
  const L1Case cases[] = {
      {"general 100,000 at 25", {}, 100000_eur, {}, false, 25_eur, 25000_eur, 25000_eur},
      // Band 300,000: 45,000 + 100,000 x 20 % = 65,000.
      {"new company, full year",
       newCompany("5", 365),
       400000_eur,
       {},
       false,
       15_eur,
       65000_eur,
       65000_eur},
      // Band 300,000 x 181 / 365 = 148,767.12: 22,315.07 + 251,232.88 x 20 % = 50,246.58.
      {"new company, 181 days",
       newCompany("5", 181),
       400000_eur,
       {},
       false,
       15_eur,
       72561.65_eur,
       72561.65_eur},
      // Below the band: all at 15 %.
      {"new company below the band",
       newCompany("5", 365),
       200000_eur,
       {},
       false,
       15_eur,
       30000_eur,
       30000_eur},
      // Rate kept (a later positive base must not find 0); tax 0; result is item 21.
      {"negative base", {}, -5000_eur, itemsOf({{21, 100_eur}}), false, 25_eur, 0_eur, 100_eur},
      {"zero base keeps the stored rate",
       {},
       0_eur,
       itemsOf({{7, 30_eur}, {8, 9_eur}}),
       true,
       30_eur,
       0_eur,
       0_eur},
      {"stored rate kept", {}, 1000_eur, itemsOf({{7, 30_eur}}), true, 30_eur, 300_eur, 300_eur},
      {"new company turns a stored 25 into 15", newCompany("4", 365), 1000_eur,
       itemsOf({{7, 25_eur}}), true, 15_eur, 150_eur, 150_eur},
      {"new company keeps a stored 30", newCompany("4", 365), 1000_eur, itemsOf({{7, 30_eur}}),
       true, 30_eur, 300_eur, 300_eur},
      {"regime 1 at 10", regime("1"), 100000_eur, {}, false, 10_eur, 10000_eur, 10000_eur},
      {"regime 2 at 25", regime("2"), 1000_eur, itemsOf({{7, 5_eur}}), true, 25_eur, 250_eur,
       250_eur},
      {"regime 5 at 1", regime("5"), 100000_eur, {}, false, 1_eur, 1000_eur, 1000_eur},
      {"regime 1 with a negative base keeps 10",
       regime("1"),
       -1_eur,
       {},
       false,
       10_eur,
       0_eur,
       0_eur},
      // Shares 600, 300, 100: 900 x 25 % + 100 x 25 % = 250.
      {"transparency type 2",
       transparency("2", 60, 30, 10),
       1000_eur,
       {},
       false,
       25_eur,
       250_eur,
       250_eur},
      // 20 % case: 900 x 20 % = 180 + 25.
      {"transparency type 2, 20 % case",
       with([](LiquidationContext& c) {
         c = transparency("2", 60, 30, 10);
         c.size = "3";
       }),
       1000_eur,
       {},
       false,
       20_eur,
       205_eur,
       205_eur},
      // Shares 360,000 (taxed) and 40,000 (unidentified); 360,000 x 300,000 / 400,000 =
      // 270,000 at 15 % = 40,500, 90,000 at 20 % = 18,000, plus 40,000 x 25 % = 10,000.
      {"transparency type 2, new company band",
       with([](LiquidationContext& c) {
         c = transparency("2", 60, 30, 10);
         c.size = "5";
       }),
       400000_eur,
       {},
       false,
       15_eur,
       68500_eur,
       68500_eur},
      {"transparency type 1 at 0",
       transparency("1", 60, 30, 10),
       1000_eur,
       {},
       false,
       0_eur,
       25_eur,
       25_eur},
      // Only the non-resident share: 300 x 25 %.
      {"transparency type 3",
       transparency("3", 60, 30, 10),
       1000_eur,
       {},
       false,
       25_eur,
       75_eur,
       75_eur},
      {"transparency type 4: nothing", transparency("4", 60, 30, 10), 1000_eur,
       itemsOf({{7, 25_eur}, {8, 40_eur}}), true, 0_eur, 0_eur, 0_eur},
      // 900 - 200 = 700 at 25 % = 175, 200 at 1 % = 2, 100 at 25 % = 25.
      {"transparency type 5", transparency("5", 60, 30, 10), 1000_eur, itemsOf({{13, 200_eur}}),
       false, 25_eur, 202_eur, 202_eur},
      // Shares 900 not above item 13 (1,000): 10 + 25.
      {"transparency type 5, all at 1 %", transparency("5", 60, 30, 10), 1000_eur,
       itemsOf({{13, 1000_eur}}), false, 25_eur, 35_eur, 35_eur},
      {"transparency type 6 keeps rate and gross tax", transparency("6", 60, 30, 10), 1000_eur,
       itemsOf({{7, 18_eur}, {8, 123.45_eur}}), true, 18_eur, 123.45_eur, 123.45_eur},
      // 10,000 x 20 % + 2,000 x 25 % = 2,500.
      {"cooperative",
       cooperative(10000_eur, 2000_eur, 20),
       5000_eur,
       {},
       false,
       20_eur,
       2500_eur,
       2500_eur},
      // -2,000 + 500: the cooperative's gross tax stays negative.
      {"cooperative, negative",
       cooperative(-10000_eur, 2000_eur, 20),
       5000_eur,
       {},
       false,
       20_eur,
       -1500_eur,
       -1500_eur},
      // 1,000 pending offset against 2,500.
      {"cooperative with an offset",
       cooperative(10000_eur, 2000_eur, 20, 1000_eur),
       5000_eur,
       {},
       false,
       20_eur,
       2500_eur,
       1500_eur},
      // Rounded once: 0.10 x 5 % = 0.005 plus 0.02 x 25 % = 0.005 is 0.01 (two roundings
      // would give 0.02).
      {"cooperative rounded once",
       cooperative(0.10_eur, 0.02_eur, 5),
       1_eur,
       {},
       false,
       5_eur,
       0.01_eur,
       0.01_eur},
  };
  for (const L1Case& c : cases) {
    Items l1 = c.stored;
    item(l1, 1) = c.base;
    openL1(l1, c.ctx, c.existed);
    EXPECT_TRUE(recomputeL1(l1, c.ctx, 0)) << c.name;
    EXPECT_EQ(item(l1, 7), c.rate) << c.name;
    EXPECT_EQ(item(l1, 8), c.gross) << c.name;
    EXPECT_EQ(item(l1, 10), c.result) << c.name;
  }
}

TEST(GrossTax, PartnersSharesOfTheBase) {
  const LiquidationContext ctx = transparency("2", 60, 30, 10);
  Items l1 = itemsOf({{1, 1000_eur}});
  openL1(l1, ctx, false);
  EXPECT_EQ(item(l1, 4), 600_eur);
  EXPECT_EQ(item(l1, 5), 300_eur);
  EXPECT_EQ(item(l1, 6), 100_eur);
  // 33.33 % of 100.01 is 33.333333: each share rounded on its own.
  Items odd = itemsOf({{1, 100.01_eur}});
  openL1(odd, transparency("2", 33.33_dec, 33.33_dec, 33.34_dec), false);
  EXPECT_EQ(item(odd, 4), 33.33_eur);
  EXPECT_EQ(item(odd, 6), 33.34_eur);
}

TEST(GrossTax, NewCompanyBandIsProratedByDays) {
  struct {
    const char* size;
    long days;
    Money band;
  } cases[] = {{"5", 365, 300000_eur}, {"5", 181, 148767.12_eur}, {"5", 1, 821.92_eur},
               {"4", 181, 0_eur},      {"5", 0, 0_eur},           {"5", -30, 0_eur}};
  for (const auto& c : cases) {
    LiquidationContext ctx;
    ctx.size = c.size;
    ctx.periodDays = c.days;
    EXPECT_EQ(newCompanyBand(ctx), c.band) << c.size << " " << c.days;
  }
}

TEST(GrossTax, NotACooperativeClearsTheCooperativeItems) {
  Items l1 = itemsOf({{1, 1000_eur}, {9, 5_eur}, {12, 6_eur}, {14, 1_eur}, {19, 2_eur}});
  openL1(l1, {}, false);
  recomputeL1(l1, {}, 0);
  for (const int n : {9, 14, 15, 16, 17, 18, 19}) EXPECT_EQ(item(l1, n), 0_eur) << n;
}

TEST(CooperativeOffset, AdjustmentsOffsetAndLaterEntries) {
  const LiquidationContext ctx = cooperative(10000_eur, 2000_eur, 20, 1000_eur);
  Items l1 = itemsOf({{1, 5000_eur}});
  openL1(l1, ctx, false);
  EXPECT_EQ(item(l1, 9), 1000_eur);
  EXPECT_EQ(item(l1, 11), 1000_eur);
  item(l1, 14) = 100_eur;
  item(l1, 15) = 50_eur;
  item(l1, 18) = 10_eur;
  item(l1, 19) = 5_eur;
  item(l1, 21) = 1_eur;
  ASSERT_TRUE(recomputeL1(l1, ctx, 14));
  // 2,500 + 100 - 50 = 2,550; offset 1,000; 1,550 + 10 - 5 = 1,555; plus item 21.
  EXPECT_EQ(item(l1, 12), 1000_eur);
  EXPECT_EQ(item(l1, 20), 1555_eur);
  EXPECT_EQ(item(l1, 10), 1556_eur);

  // Requested above the pending amount: set back and refused.
  item(l1, 9) = 1500_eur;
  EXPECT_FALSE(recomputeL1(l1, ctx, 9));
  EXPECT_EQ(item(l1, 9), 1000_eur);

  // Offset cut to the tax: requested 1,000 against 400.
  const LiquidationContext small = cooperative(2000_eur, 0_eur, 20, 1000_eur);
  Items s = itemsOf({{1, 1_eur}});
  openL1(s, small, false);
  recomputeL1(s, small, 0);
  EXPECT_EQ(item(s, 12), 400_eur);
  EXPECT_EQ(item(s, 20), 0_eur);
}

TEST(CooperativeOffset, NoTaxSkipsTheOffsetAndKeepsItsStoredValue) {
  const LiquidationContext ctx = cooperative(-10000_eur, 2000_eur, 20, 1000_eur);
  Items l1 = itemsOf({{1, 1_eur}, {12, 77_eur}, {14, 500_eur}, {18, 10_eur}, {19, 4_eur}});
  openL1(l1, ctx, true);
  recomputeL1(l1, ctx, 0);
  EXPECT_EQ(item(l1, 12), 77_eur);
  EXPECT_EQ(item(l1, 20), -1494_eur) << "-1,500 + 10 - 4, item 14 not added";
}

TEST(Reductions, AppliedInOrderUntilTheTaxIsUsed) {
  Items l2 = itemsOf({{1, 1000_eur}, {3, 600_eur}, {4, 600_eur}});
  const L2Maxima maxima = openL2(l2, {});
  ASSERT_TRUE(recomputeL2(l2, maxima, {}, 3));
  EXPECT_EQ(item(l2, 23), 600_eur);
  EXPECT_EQ(item(l2, 24), 400_eur);
  EXPECT_EQ(item(l2, 40), 0_eur);

  // From item 4 on, the items before keep what they applied.
  item(l2, 4) = 100_eur;
  ASSERT_TRUE(recomputeL2(l2, maxima, {}, 4));
  EXPECT_EQ(item(l2, 23), 600_eur);
  EXPECT_EQ(item(l2, 24), 100_eur);
  EXPECT_EQ(item(l2, 40), 300_eur);
}

TEST(Reductions, PrefilledItemsAreTheirOwnMaxima) {
  DeductionSummary d{};
  const std::pair<int, Money> elements[] = {{28, 10_eur}, {32, 20_eur}, {33, 30_eur},
                                            {29, 40_eur}, {30, 50_eur}, {31, 60_eur}};
  for (const auto& [k, v] : elements) d.at(k - 1) = v;
  Items l2 = itemsOf({{1, 1000_eur}});
  const L2Maxima maxima = openL2(l2, d);
  for (int n = 9; n <= 14; ++n) EXPECT_EQ(item(l2, n), Money::fromCents((n - 8) * 1000)) << n;
  recomputeL2(l2, maxima, {}, 3);

  item(l2, 9) = 15_eur;
  EXPECT_FALSE(recomputeL2(l2, maxima, {}, 9));
  EXPECT_EQ(item(l2, 9), 10_eur);
  EXPECT_EQ(item(l2, 29), 10_eur);
  item(l2, 9) = 5_eur;
  EXPECT_TRUE(recomputeL2(l2, maxima, {}, 9));
  EXPECT_EQ(item(l2, 29), 5_eur);
  // Items 3..8 and 15..17 have no maximum.
  item(l2, 3) = 900_eur;
  EXPECT_TRUE(recomputeL2(l2, maxima, {}, 3));
}

TEST(Reductions, PartnersFactorAndNegativeReductions) {
  // Type 3, 40 % non-resident: 500 counts 200; a negative reduction applies 0.
  const LiquidationContext ctx = transparency("3", 60, 40, 0);
  Items l2 = itemsOf({{1, 1000_eur}, {3, 500_eur}, {4, -50_eur}, {5, 100_eur}});
  const L2Maxima maxima = openL2(l2, {});
  recomputeL2(l2, maxima, ctx, 3);
  EXPECT_EQ(item(l2, 23), 200_eur);
  EXPECT_EQ(item(l2, 24), 0_eur);
  EXPECT_EQ(item(l2, 25), 40_eur);
  EXPECT_EQ(item(l2, 40), 760_eur);
}

TEST(DeductionsScreen, ResultIsTheTaxLessWhatWasSubtractedAndApplied) {
  DeductionSummary d{};
  d.at(1) = 400_eur;  // element 2: D1 items 2..8
  d.at(7) = 50_eur;   // element 8: D3 items 1..12
  Items l4 = itemsOf({{1, 1000_eur}, {2, 100_eur}, {9, 30_eur}});
  const L4Limits limits = openL4(l4, d, {});
  EXPECT_EQ(item(l4, 3), 400_eur);
  EXPECT_EQ(limits.limited.of(3), 250_eur);
  ASSERT_TRUE(recomputeL4(l4, limits, 0));
  // 1,000 - 100 - (250 + 50) - 30.
  EXPECT_EQ(item(l4, 13), 250_eur);
  EXPECT_EQ(item(l4, 14), 50_eur);
  EXPECT_EQ(item(l4, 25), 570_eur);

  // Item 3 above its pre-filled amount: set back and refused; item 9 may go up.
  item(l4, 3) = 500_eur;
  EXPECT_FALSE(recomputeL4(l4, limits, 3));
  EXPECT_EQ(item(l4, 3), 400_eur);
  item(l4, 3) = 100_eur;
  EXPECT_TRUE(recomputeL4(l4, limits, 3));
  EXPECT_EQ(item(l4, 13), 100_eur);
  item(l4, 2) = 2000_eur;
  EXPECT_TRUE(recomputeL4(l4, limits, 2));
  EXPECT_EQ(item(l4, 25), 0_eur) << "never below 0";
}

TEST(ResultScreens, AmountsSubtractedAndFinalResult) {
  LiquidationContext ctx;
  Items l7 = itemsOf({{1, 1000_eur}, {3, 100_eur}, {10, 50_eur}, {13, 25_eur}, {20, 1000_eur}});
  recomputeL7(l7, ctx);
  EXPECT_EQ(item(l7, 21), 1175_eur);
  EXPECT_EQ(item(l7, 22), -175_eur) << "a refund stays negative";
  EXPECT_EQ(item(l7, 23), -175_eur);
  EXPECT_EQ(item(l7, 24), 0_eur);

  Items l5 = itemsOf({{1, 1000_eur},
                      {5, 100_eur},
                      {6, 10_eur},
                      {7, 1_eur},
                      {13, 2_eur},
                      {14, 3_eur},
                      {15, 4_eur},
                      {23, 5_eur},
                      {8, 99_eur}});
  recomputeL5(l5, ctx);
  EXPECT_EQ(item(l5, 3), 1000_eur);
  EXPECT_EQ(item(l5, 11), 889_eur);
  EXPECT_EQ(item(l5, 19), 903_eur);
  for (const int n : {4, 12, 20}) EXPECT_EQ(item(l5, n), 0_eur) << "no foral part: " << n;

  // A State share of 60.25 % with joint taxation: 1,000 -> 602.50 and 397.50.
  ctx.joint = true;
  ctx.stateShare = 0.6025_dec;
  recomputeL7(l7, ctx);
  recomputeL5(l5, ctx);
  EXPECT_EQ(item(l5, 3), 602.50_eur);
  EXPECT_EQ(item(l5, 4), 397.50_eur);
  EXPECT_EQ(item(l5, 12), 298.50_eur);
  EXPECT_EQ(item(l5, 20), 298.50_eur);
  EXPECT_EQ(item(l7, 23) + item(l7, 24), item(l7, 22));
}

TEST(ResultScreens, EachScreenCarriesItsResultItem) {
  EXPECT_EQ(resultItem('1'), 10);
  EXPECT_EQ(resultItem('2'), 40);
  EXPECT_EQ(resultItem('4'), 25);
  EXPECT_EQ(resultItem('7'), 22);
  EXPECT_EQ(resultItem('5'), 0);
}

}  // namespace
}  // namespace mx::taxcalc

namespace mx::taxcalc {
namespace {

using namespace platform::literals;
using platform::Money;

// A small company from its tax base to the amount to pay, screen by screen, with deductions
// pending in three groups and the distribution of what they took.
TEST(SmallCompany, FromTheTaxBaseToTheAmountToPay) {
  const LiquidationContext ctx;
  DeductionSummary d{};
  d.at(1) = 10000_eur;  // element 2: D1 items 2..8
  d.at(2) = 2000_eur;   // element 3: D1 items 9..34
  d.at(5) = 5000_eur;   // element 6: D2 items 1..51
  d.at(6) = 3000_eur;   // element 7: D2 item 53, the reference amount
  d.at(10) = 1000_eur;  // element 11: D4 item 1
  d.at(27) = 1500_eur;  // element 28: D7 items 12..18

  // L1: 120,000.00 at 25 % = 30,000.00.
  Items l1{};
  item(l1, 1) = 120000_eur;
  openL1(l1, ctx, false);
  recomputeL1(l1, ctx, 0);
  EXPECT_EQ(item(l1, 10), 30000_eur);

  // L2: the D7 reduction of 1,500.00 pre-filled and applied: 28,500.00.
  Items l2{};
  item(l2, 1) = item(l1, 10);
  const L2Maxima maxima = openL2(l2, d);
  recomputeL2(l2, maxima, ctx, 3);
  EXPECT_EQ(item(l2, 29), 1500_eur);
  EXPECT_EQ(item(l2, 40), 28500_eur);

  // L4 against q = 28,500.00: first D1 group 10,000.00 within 25 % = 7,125.00; reference
  // 3,000.00 above 10 % (2,850.00) so the joint group 7,000.00 is within 50 % (14,250.00);
  // D4 item 1 1,000.00 within 50 %. Applied 7,125 + 1,000 + 7,000 = 15,125.00.
  Items l4{};
  item(l4, 1) = item(l2, 40);
  const L4Limits limits = openL4(l4, d, ctx);
  EXPECT_EQ(limits.limited.of(3), 7125_eur);
  EXPECT_EQ(limits.limited.of(7), 7000_eur);
  EXPECT_EQ(limits.limited.of(8), 1000_eur);
  recomputeL4(l4, limits, 0);
  EXPECT_EQ(item(l4, 25), 13375_eur);

  // L7: withholdings of 1,200.00: 12,175.00.
  Items l7{};
  item(l7, 1) = item(l4, 25);
  item(l7, 3) = 1200_eur;
  recomputeL7(l7, ctx);
  EXPECT_EQ(item(l7, 22), 12175_eur);

  // L5: three payments on account of 2,000.00: 6,175.00 to pay.
  Items l5{};
  item(l5, 1) = item(l7, 22);
  for (int n = 5; n <= 7; ++n) item(l5, n) = 2000_eur;
  recomputeL5(l5, ctx);
  EXPECT_EQ(item(l5, 11), 6175_eur);
  EXPECT_EQ(item(l5, 19), 6175_eur);

  // Distribution. D1 items 2, 3: 6,000.00 and 4,000.00 run within 35 % (9,975.00) but the
  // budget of 7,125.00 leaves 1,125.00 for item 3. D1 item 9 2,000.00 and D2 item 1
  // 5,000.00 within 50 %: 7,000.00, all of the budget. D4 item 1: 1,000.00.
  DeductionRecords r;
  Items d1{}, d2{}, d4{};
  item(d1, 2) = 6000_eur;
  item(d1, 3) = 4000_eur;
  item(d1, 9) = 2000_eur;
  item(d2, 1) = 5000_eur;
  item(d2, 53) = 3000_eur;
  item(d4, 1) = 1000_eur;
  r.D1 = d1;
  r.D2 = d2;
  r.D4 = d4;
  F_CALCUDED(l4, d, r);
  EXPECT_EQ(item(*r.D1, 35), 0_eur);
  EXPECT_EQ(item(*r.D1, 36), 7125_eur);
  EXPECT_EQ(item(*r.D1, 37), 2000_eur);
  EXPECT_EQ(item(*r.D2, 52), 7000_eur);
  EXPECT_EQ(item(*r.D4, 25), 1000_eur);
  EXPECT_EQ(item(*r.D4, 32), 0_eur);
}

}  // namespace
}  // namespace mx::taxcalc
