// Joint taxation: the volume of operations turned into percentages, the State's share, and
// the State and foral parts of the liquidation adding up to the result to the cent.
#include "taxcalc/joint_taxation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "shell/joint_taxation.h"
#include "taxcalc/liquidation_steps.h"

namespace mx::taxcalc {
namespace {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

// Builds the input items: item 1 is the first amount, item 2 the amount subtracted from it, and
// items 4 to 7 are the four foral territories in order. A shorter foral list leaves the later
// territories default-constructed. Item 3 and items 8 to 13 are left for F_CONJU to fill.
JointItems volumes(Money first, Money second, std::array<Money, 4> foral) {
  JointItems items{};
  item(items, 1) = first;
  item(items, 2) = second;
  for (int t = 0; t < 4; ++t) item(items, 4 + t) = foral[t];
  return items;
}

// Item 3 is the first amount less the second, for example 1,200,000 - 200,000 = 1,000,000. Item 8
// is that volume less the foral amounts: 1,000,000 - 400,000 = 600,000. Items 9 to 12 are each
// territory's percentage and item 13 is the State's.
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
  // F_CONJU works in place on a copy of the input. Besides each percentage, the five must add up
  // to exactly 100, which is what the rounding cases rely on.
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

// In the record the percentages are held as hundredths: 25 % becomes 2500 and 75 % becomes 7500.
// The volume in item 3 is stored as it is, and reading the record back gives the same items.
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

// stateShare divides record item 13 by 10,000, so 6025 gives 0.6025. It is a whole 1 when joint
// taxation is off or when there is no record.
TEST(JointVolumes, StateShareIsWholeWithoutJointTaxationOrRecord) {
  Items record{};
  item(record, 13) = 6025_eur;
  EXPECT_EQ(stateShare(true, record), 0.6025_dec);
  EXPECT_EQ(stateShare(false, record), Decimal(1));
  EXPECT_EQ(stateShare(true, std::nullopt), Decimal(1));
}

// jointVolumeProblem returns no value for sound volumes and a message for unsound ones. A volume
// and foral amounts that are all 0 count as sound.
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

// A volume of 3,000 with 1,000 foral leaves the State 66.67 %. For each result, recomputeL5 puts
// the State part in L5 item 3, and F_GRUPO11 gives each territory's share in column 1. The State
// part plus the four shares must equal the result, including one cent and a negative result.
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
    const shell::JointTable items = shell::F_GRUPO11(record, l5, Items{});
    Money whole = item(l5, 3);
    for (int t = 1; t <= 4; ++t) whole += shell::jointCell(items, t, 1);
    EXPECT_EQ(whole, result) << result;
  }
}

}  // namespace
}  // namespace mx::taxcalc
