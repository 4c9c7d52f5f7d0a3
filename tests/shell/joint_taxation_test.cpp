// The joint-taxation table: the foral part shared among the four foral territories to the
// cent, with every position of territory 4 the remainder of the foral column.
#include "shell/joint_taxation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace mx::shell {
namespace {

using namespace platform::literals;
using platform::Money;
using store::SectionValues;

// Slot n of a record (field n + 2).
Money& slot(SectionValues& record, int n) {
  return record.at(static_cast<std::size_t>(n - 1));
}

SectionValues recordOf(std::initializer_list<std::pair<int, Money>> values) {
  SectionValues items{};
  for (const auto& [n, v] : values) slot(items, n) = v;
  return items;
}

// TR with the four foral percentages (as stored, times 100).
SectionValues trOf(std::array<Money, 4> percents) {
  SectionValues tr{};
  for (int t = 0; t < 4; ++t) slot(tr, 9 + t) = Money::fromCents(percents[t].cents() * 100);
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
    const JointTable items = F_GRUPO11(trOf(c.percents), recordOf({{4, c.foral}}), {});
    Money sum;
    for (int t = 1; t <= 4; ++t) {
      EXPECT_EQ(jointCell(items, t, 1), c.shares[t - 1]) << c.name << " territory " << t;
      sum += jointCell(items, t, 1);
    }
    EXPECT_EQ(sum, c.foral) << c.name;
  }
}

TEST(Apportionment, TerritoryFourIsTheRemainderOfEveryPosition) {
  // L5: foral part 1,000; subtracted 100, 50, 0 (items 8..10), subtotal 850 (item 12);
  // added 20, 0, 0 (16..18) and 10 (24); final 880 (item 20).
  const SectionValues l5 = recordOf({{4, 1000_eur},
                                     {8, 100_eur},
                                     {9, 50_eur},
                                     {12, 850_eur},
                                     {16, 20_eur},
                                     {24, 10_eur},
                                     {20, 880_eur}});
  // Territory 1 entered a subtraction of 30 and an addition of 5 before.
  const SectionValues stored = recordOf({{2, 30_eur}, {6, 5_eur}, {1, 999_eur}, {5, 999_eur}});
  JointTable items = F_GRUPO11(trOf({40_eur, 10_eur, 0_eur, 50_eur}), l5, stored);
  // The liquidation screen opens on the same records with F_LIQUI_6: the same table.
  JointTable screen = jointRecords(trOf({40_eur, 10_eur, 0_eur, 50_eur}), l5, stored);
  F_LIQUI_6(screen);
  EXPECT_EQ(screen, items);

  EXPECT_EQ(jointItem(items, 65), 100_eur);
  EXPECT_EQ(jointCell(items, 1, 1), 400_eur) << "the stored share is not kept";
  EXPECT_EQ(jointCell(items, 1, 5), 370_eur);
  EXPECT_EQ(jointCell(items, 1, 10), 375_eur);
  EXPECT_EQ(jointCell(items, 4, 1), 500_eur);
  EXPECT_EQ(jointCell(items, 4, 2), 70_eur);
  EXPECT_EQ(jointCell(items, 4, 3), 50_eur);
  EXPECT_EQ(jointCell(items, 4, 6), 15_eur);
  EXPECT_EQ(jointCell(items, 4, 9), 10_eur);
  EXPECT_EQ(jointCell(items, 4, 5), 380_eur);
  EXPECT_EQ(jointCell(items, 4, 10), 405_eur);
  // The four final amounts add up to the foral final result.
  Money finals;
  for (int t = 1; t <= 4; ++t) finals += jointCell(items, t, 10);
  EXPECT_EQ(finals, 880_eur);

  // An amount entered for territory 2 comes out of territory 4's column.
  jointCell(items, 2, 3) = 20_eur;
  F_LIQUI_6(items);
  EXPECT_EQ(jointCell(items, 2, 5), 80_eur);
  EXPECT_EQ(jointCell(items, 4, 3), 30_eur);
  EXPECT_EQ(jointCell(items, 4, 10), 425_eur);
}

TEST(JointTable, ReadsThePercentagesAndTheForalPartFromTheirFields) {
  const struct {
    const char* why;
    std::int64_t pct1, pct2, pct3, pct4;  // TR.11 to TR.14, percentages times 100
    Money total;                          // L5.6
    Money ag1, ag11, ag21, ag31;
  } cases[] = {
      {"the edge case of 50/30/20", 5000, 3000, 2000, 0, 1000.00_eur, 500.00_eur, 300.00_eur,
       200.00_eur, 0.00_eur},
      {"thirds round each to the cent", 100, 200, 0, 0, 1.00_eur, 0.33_eur, 0.67_eur, 0.00_eur,
       0.00_eur},
      {"a fourth territory keeps the rest", 2500, 2500, 2500, 2500, 10.00_eur, 2.50_eur, 2.50_eur,
       2.50_eur, 2.50_eur},
      {"no percentages: everything is the rest", 0, 0, 0, 0, 10.00_eur, 0.00_eur, 0.00_eur,
       0.00_eur, 10.00_eur},
  };
  for (const auto& c : cases) {
    SectionValues tr{}, l5{}, l6{};
    tr[8] = Money::fromCents(c.pct1 * 100);
    tr[9] = Money::fromCents(c.pct2 * 100);
    tr[10] = Money::fromCents(c.pct3 * 100);
    tr[11] = Money::fromCents(c.pct4 * 100);
    l5[3] = c.total;
    const JointTable ag = F_GRUPO11(tr, l5, l6);
    EXPECT_EQ(jointItem(ag, 1), c.ag1) << c.why;
    EXPECT_EQ(jointItem(ag, 11), c.ag11) << c.why;
    EXPECT_EQ(jointItem(ag, 21), c.ag21) << c.why;
    EXPECT_EQ(jointItem(ag, 31), c.ag31) << c.why;
    EXPECT_EQ(jointItem(ag, 49), c.total) << c.why;
  }
}

}  // namespace
}  // namespace mx::shell
