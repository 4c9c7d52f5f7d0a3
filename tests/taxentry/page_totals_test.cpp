#include "taxentry/page_totals.h"

#include <gtest/gtest.h>

#include <set>

using namespace mx::taxentry;
using mx::store::WorkingSet;

namespace {
double at(const std::vector<DrawnTotal>& drawn, int row) {
  for (const auto& d : drawn)
    if (d.row == row) return d.value;
  ADD_FAILURE() << "row " << row << " not drawn";
  return 0;
}
bool drawsRow(const std::vector<DrawnTotal>& drawn, int row) {
  for (const auto& d : drawn)
    if (d.row == row) return true;
  return false;
}
}  // namespace

TEST(BalanceTotals, TypingIntoSlotOneUpdatesItsSubtotalsTotalAndDifference) {
  std::array<double, 21> assets{};
  assets[0] = 1000;
  auto drawn = F_BALA1(1, 1, assets, -0.0);
  EXPECT_EQ(at(drawn, 6), 1000);      // non-current assets
  EXPECT_EQ(at(drawn, 7), 1000);      // intangible assets
  EXPECT_EQ(at(drawn, 19), 1000);     // total assets
  EXPECT_EQ(at(drawn, 21), 1000);     // difference against no liabilities
  EXPECT_FALSE(drawsRow(drawn, 12));  // other ranges are not redrawn
  EXPECT_FALSE(drawsRow(drawn, 15));
}

TEST(BalanceTotals, EquityPagesSubtractTheirTotalFromTheAssets) {
  std::array<double, 32> equity{};
  equity[0] = 300;
  equity[9] = 200.004;  // each element is rounded before it is added
  auto drawn = F_BALA1(4, 0, equity, 1000);
  EXPECT_EQ(at(drawn, 6), 500);
  EXPECT_EQ(at(drawn, 7), 500);
  EXPECT_EQ(at(drawn, 8), 300);
  EXPECT_EQ(at(drawn, 12), 0);
  EXPECT_EQ(at(drawn, 19), 500);
  EXPECT_EQ(at(drawn, 21), 500);
}

TEST(PageLayouts, EverySlotHasExactlyOneFieldOnItsSide) {
  struct Side {
    const char* name;
    int firstPage, lastPage, slots;
    const AmountPage& (*page)(int);
  } sides[] = {{"assets", 1, 3, 21, balancePage},
               {"equity", 4, 7, 32, balancePage},
               {"profit", 1, 6, 50, profitPage}};
  for (const auto& side : sides) {
    std::multiset<int> seen;
    for (int p = side.firstPage; p <= side.lastPage; ++p)
      for (const auto& f : side.page(p).fields) {
        seen.insert(f.slot);
        EXPECT_TRUE(f.row >= 5 && f.row <= 20) << side.name << " page " << p;
      }
    for (int s = 1; s <= side.slots; ++s) EXPECT_EQ(seen.count(s), 1u) << side.name << " " << s;
  }
}

TEST(ProfitTotals, ResultOfTheYearIsOnRowTwentyOneOfEveryPage) {
  std::array<double, 50> lines{};
  lines[0] = 1000;
  lines[49] = -250;
  for (int page = 1; page <= 6; ++page) EXPECT_EQ(at(F_PERD1(page, 0, lines), 21), 750) << page;
  auto page6 = F_PERD1(6, 48, lines);  // leaving slot 48 redraws the three financial totals
  EXPECT_EQ(at(page6, 12), 1000);
  EXPECT_EQ(at(page6, 11), 0);
  EXPECT_FALSE(drawsRow(F_PERD1(6, 50, lines), 12));
}

TEST(DistributionTotals, RemainderIsTheBaseLessTheApplications) {
  std::array<double, 13> dist{};
  dist[0] = 750;
  dist[3] = 500;
  auto drawn = F_DISTR1(dist);
  EXPECT_EQ(dist[11], 250);
  EXPECT_EQ(at(drawn, 10), 750);
  EXPECT_EQ(at(drawn, 20), 250);
  EXPECT_EQ(at(drawn, 21), 750);
}

TEST(DistributionTotals, AcceptedProfitCarriesTheResultOfBothYears) {
  WorkingSet ws;
  ws.A_RESU1[0] = 1000;
  ws.A_RESU1[49] = -250;
  ws.A_DIST1[3] = 500;
  ws.A_RESU2[0] = 40;
  ws.A_DIST2[11] = 99;  // stale remainder
  carryResultOfYear(ws);
  EXPECT_EQ(ws.A_PASI1[9], 750);
  EXPECT_EQ(ws.A_DIST1[0], 750);
  EXPECT_EQ(ws.A_DIST1[11], 250);
  EXPECT_EQ(ws.A_PASI2[9], 40);
  EXPECT_EQ(ws.A_DIST2[11], 40);
}
