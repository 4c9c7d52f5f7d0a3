// Joint taxation: the volume of operations turned into percentages, the State's share, and
// the foral part apportioned among the four territories to the cent.
#include "taxcalc/joint_taxation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "taxcalc/liquidation_steps.h"

namespace mx::taxcalc {
namespace {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

JointItems volumes(Money first, Money second, std::array<Money, 4> foral) {
  JointItems items{};
  item(items, 1) = first;
  item(items, 2) = second;
  for (int t = 0; t < 4; ++t) item(items, 4 + t) = foral[t];
  return items;
}

TEST(JointVolumes, PercentagesOfTheTerritoriesAndTheState) {
  struct Case {
    const char* name;
    JointItems in;
    Money volume, common;
    std::array<Money, 5> percents;  // items 9..13
  } cases[] = {
      {"a quarter in territory 1",
       volumes(1'000'000_eur, 0_eur, {250'000_eur}),
       1'000'000_eur,
       750'000_eur,
       {25_eur, 0_eur, 0_eur, 0_eur, 75_eur}},
      {"the second amount is subtracted",
       volumes(1'200'000_eur, 200'000_eur, {100'000_eur, 300'000_eur}),
       1'000'000_eur,
       600'000_eur,
       {10_eur, 30_eur, 0_eur, 0_eur, 60_eur}},
      {"a volume of 0: all to the State",
       volumes(500_eur, 500_eur, {}),
       0_eur,
       0_eur,
       {0_eur, 0_eur, 0_eur, 0_eur, 100_eur}},
      {"thirds: the State keeps the hundredth the rounding leaves",
       volumes(300_eur, 0_eur, {100_eur, 100_eur}),
       300_eur,
       100_eur,
       {33.33_eur, 33.33_eur, 0_eur, 0_eur, 33.34_eur}},
      // 16.67 + 16.67 + 66.67 = 100.01: a State of no volume would get -0.01 %.
      {"all foral, rounding up: the largest territory gives the hundredth back",
       volumes(600_eur, 0_eur, {100_eur, 100_eur, 400_eur}),
       600_eur,
       0_eur,
       {16.67_eur, 16.67_eur, 66.66_eur, 0_eur, 0_eur}},
      // 33.33 x 3 = 99.99: a State of no volume would get 0.01 %.
      {"all foral, rounding down: the largest territory takes the hundredth",
       volumes(300_eur, 0_eur, {0_eur, 100_eur, 100_eur, 100_eur}),
       300_eur,
       0_eur,
       {0_eur, 33.33_eur, 33.33_eur, 33.34_eur, 0_eur}},
      // A State of 0.01 of 1,000,000.00 is 0.000001 %: the forals round to 100.01.
      {"a State below 0 after rounding is held at 0",
       volumes(1'000'000_eur, 0_eur, {166'666.67_eur, 166'666.66_eur, 666'666.66_eur}),
       1'000'000_eur,
       0.01_eur,
       {16.67_eur, 16.67_eur, 66.66_eur, 0_eur, 0_eur}},
  };
  for (const Case& c : cases) {
    JointItems items = c.in;
    F_CONJU(items);
    EXPECT_EQ(item(items, 3), c.volume) << c.name;
    EXPECT_EQ(item(items, 8), c.common) << c.name;
    Money sum;
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(item(items, 9 + k), c.percents[k]) << c.name << " item " << 9 + k;
      sum += item(items, 9 + k);
    }
    EXPECT_EQ(sum, 100_eur) << c.name;
  }
}

TEST(JointVolumes, StoredAsHundredthsAndReadBack) {
  JointItems items = volumes(1'000'000_eur, 0_eur, {250'000_eur});
  F_CONJU(items);
  const Items record = jointToRecord(items);
  EXPECT_EQ(item(record, 9), 2500_eur);
  EXPECT_EQ(item(record, 13), 7500_eur);
  EXPECT_EQ(item(record, 3), 1'000'000_eur);
  EXPECT_EQ(jointFromRecord(record), items);
  EXPECT_EQ(stateShare(true, record), 0.75_dec);
}

TEST(JointVolumes, StateShareIsWholeWithoutJointTaxationOrRecord) {
  Items record{};
  item(record, 13) = 6025_eur;
  EXPECT_EQ(stateShare(true, record), 0.6025_dec);
  EXPECT_EQ(stateShare(false, record), Decimal(1));
  EXPECT_EQ(stateShare(true, std::nullopt), Decimal(1));
}

TEST(JointVolumes, UnsoundVolumesAreNamed) {
  struct Case {
    const char* name;
    JointItems in;
    bool sound;
  } cases[] = {
      {"all foral", volumes(100_eur, 0_eur, {60_eur, 40_eur}), true},
      {"nothing at all", volumes(0_eur, 0_eur, {}), true},
      {"volume below 0", volumes(100_eur, 200_eur, {}), false},
      {"a territory below 0", volumes(100_eur, 0_eur, {-1_eur}), false},
      {"foral volume with a volume of 0", volumes(100_eur, 100_eur, {0_eur, 0_eur, 0_eur, 5_eur}),
       false},
      {"foral volume above the volume (more than 100 %)",
       volumes(100_eur, 0_eur, {60_eur, 40.01_eur}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(!jointVolumeProblem(c.in).has_value(), c.sound) << c.name;
  // Each unsound volume gets its own message, so the user knows what to correct.
  EXPECT_NE(*jointVolumeProblem(volumes(100_eur, 100_eur, {5_eur})),
            *jointVolumeProblem(volumes(100_eur, 0_eur, {105_eur})));
}

Items recordOf(std::initializer_list<std::pair<int, Money>> values) {
  Items items{};
  for (const auto& [n, v] : values) item(items, n) = v;
  return items;
}

// TR with the four foral percentages (as stored, times 100).
Items trOf(std::array<Money, 4> percents) {
  Items tr{};
  for (int t = 0; t < 4; ++t) item(tr, 9 + t) = Money::fromCents(percents[t].cents() * 100);
  return tr;
}

TEST(Apportionment, SharesOfTheForalPartAddUpToIt) {
  struct Case {
    const char* name;
    std::array<Money, 4> percents;
    Money foral;
    std::array<Money, 4> shares;
  } cases[] = {
      {"10 % and 20 %", {10_eur, 20_eur}, 3000_eur, {1000_eur, 2000_eur, 0_eur, 0_eur}},
      {"rescaled to their total",
       {50_eur, 30_eur, 20_eur},
       1000_eur,
       {500_eur, 300_eur, 200_eur, 0_eur}},
      {"territory 4 takes the rounding",
       {1_eur, 1_eur, 1_eur, 1_eur},
       0.10_eur,
       {0.03_eur, 0.03_eur, 0.03_eur, 0.01_eur}},
      // 0.025 rounds up twice: left to territory 4, it would get -0.01 with no percentage.
      {"the last territory with a percentage takes the rounding",
       {50_eur, 50_eur},
       0.05_eur,
       {0.03_eur, 0.02_eur, 0_eur, 0_eur}},
      {"no foral percentage: all to territory 4", {}, 700_eur, {0_eur, 0_eur, 0_eur, 700_eur}},
      {"a negative foral part",
       {10_eur, 20_eur, 0_eur, 5_eur},
       -350_eur,
       {-100_eur, -200_eur, 0_eur, -50_eur}},
  };
  for (const Case& c : cases) {
    ApportionItems items{};
    openApportion(items, trOf(c.percents), recordOf({{4, c.foral}}), std::nullopt);
    Money sum;
    for (int t = 1; t <= 4; ++t) {
      EXPECT_EQ(grid(items, t, 1), c.shares[t - 1]) << c.name << " territory " << t;
      sum += grid(items, t, 1);
    }
    EXPECT_EQ(sum, c.foral) << c.name;
  }
}

TEST(Apportionment, TerritoryFourIsTheRemainderOfEveryPosition) {
  // L5: foral part 1,000; subtracted 100, 50, 0 (items 8..10), subtotal 850 (item 12);
  // added 20, 0, 0 (16..18) and 10 (24); final 880 (item 20).
  const Items l5 = recordOf({{4, 1000_eur},
                             {8, 100_eur},
                             {9, 50_eur},
                             {12, 850_eur},
                             {16, 20_eur},
                             {24, 10_eur},
                             {20, 880_eur}});
  // Territory 1 entered a subtraction of 30 and an addition of 5 before.
  const Items stored = recordOf({{2, 30_eur}, {6, 5_eur}, {1, 999_eur}, {5, 999_eur}});
  ApportionItems items{};
  openApportion(items, trOf({40_eur, 10_eur, 0_eur, 50_eur}), l5, stored);

  EXPECT_EQ(apportionItem(items, 65), 100_eur);
  EXPECT_EQ(grid(items, 1, 1), 400_eur) << "the stored share is not kept";
  EXPECT_EQ(grid(items, 1, 5), 370_eur);
  EXPECT_EQ(grid(items, 1, 10), 375_eur);
  EXPECT_EQ(grid(items, 4, 1), 500_eur);
  EXPECT_EQ(grid(items, 4, 2), 70_eur);
  EXPECT_EQ(grid(items, 4, 3), 50_eur);
  EXPECT_EQ(grid(items, 4, 6), 15_eur);
  EXPECT_EQ(grid(items, 4, 9), 10_eur);
  EXPECT_EQ(grid(items, 4, 5), 380_eur);
  EXPECT_EQ(grid(items, 4, 10), 405_eur);
  // The four final amounts add up to the foral final result.
  Money finals;
  for (int t = 1; t <= 4; ++t) finals += grid(items, t, 10);
  EXPECT_EQ(finals, 880_eur);

  // An amount entered for territory 2 comes out of territory 4's column.
  grid(items, 2, 3) = 20_eur;
  F_LIQUI_6(items);
  EXPECT_EQ(grid(items, 2, 5), 80_eur);
  EXPECT_EQ(grid(items, 4, 3), 30_eur);
  EXPECT_EQ(grid(items, 4, 10), 425_eur);
}

TEST(Apportionment, StateAndForalPartsAddUpToTheResultToTheCent) {
  // A State share of 66.67 %: the liquidation's State part, then the four foral shares.
  JointItems tr = volumes(3000_eur, 0_eur, {333.33_eur, 333.33_eur, 333.34_eur});
  F_CONJU(tr);
  const Items record = jointToRecord(tr);
  LiquidationContext ctx;
  ctx.joint = true;
  ctx.stateShare = stateShare(true, record);
  for (const Money result : {1000.01_eur, 0.01_eur, -777.77_eur, 123'456.79_eur}) {
    Items l5{};
    item(l5, 1) = result;
    recomputeL5(l5, ctx);
    ApportionItems items{};
    openApportion(items, record, l5, std::nullopt);
    Money whole = item(l5, 3);
    for (int t = 1; t <= 4; ++t) whole += grid(items, t, 1);
    EXPECT_EQ(whole, result) << result;
  }
}

}  // namespace
}  // namespace mx::taxcalc
