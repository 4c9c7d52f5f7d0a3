/*
 * Tests the page total calculators for the balance, profit and loss and distribution pages, and
 * the carrying of the year's result. F_BALA1, F_PERD1 and F_DISTR1 take a page, the slot just left
 * and the page's amounts, and return the totals to draw as row and value pairs. The helpers below
 * look those pairs up by row. A layout test checks that each slot of each side appears on exactly
 * one page, between rows 5 and 20. The cents test checks that sums stay exact at the largest
 * amounts.
 */
#include "taxentry/page_totals.h"

#include <gtest/gtest.h>

#include <set>

using namespace mx::taxentry;
using namespace mx::platform::literals;
using mx::platform::Money;
using mx::store::WorkingSet;

namespace {
// If the row was not drawn, a test failure is recorded and a zero Money is returned, so the
// caller's comparison fails instead of reading nothing.
Money at(const std::vector<DrawnTotal>& drawn, int row) {
  for (const auto& d : drawn)
    if (d.row == row) return d.value;
  ADD_FAILURE() << "row " << row << " not drawn";
  return {};
}
bool drawsRow(const std::vector<DrawnTotal>& drawn, int row) {
  for (const auto& d : drawn)
    if (d.row == row) return true;
  return false;
}
}  // namespace

TEST(BalanceTotals, TypingIntoSlotOneUpdatesItsSubtotalsTotalAndDifference) {
  std::array<Money, 21> assets{};
  assets[0] = 1000_eur;
  // Page 1, slot 1 just left, with no liabilities. Only the subtotals that slot 1 feeds are
  // redrawn, plus the total and the difference 1000 − 0 on row 21.
  auto drawn = F_BALA1(1, 1, assets, Money());
  EXPECT_EQ(at(drawn, 6), 1000_eur);   // non-current assets
  EXPECT_EQ(at(drawn, 7), 1000_eur);   // intangible assets
  EXPECT_EQ(at(drawn, 19), 1000_eur);  // total assets
  EXPECT_EQ(at(drawn, 21), 1000_eur);  // difference against no liabilities
  EXPECT_FALSE(drawsRow(drawn, 12));   // other ranges are not redrawn
  EXPECT_FALSE(drawsRow(drawn, 15));
}

TEST(BalanceTotals, EquityPagesSubtractTheirTotalFromTheAssets) {
  std::array<Money, 32> equity{};
  equity[0] = 300_eur;
  equity[9] = 200.00_eur;
  // Equity slots 1 and 10 hold 300 and 200, so rows 7 and 19 show 500. Row 21 is the 1000 of
  // assets less that 500. With slot 0, row 12 is drawn as well, as zero.
  auto drawn = F_BALA1(4, 0, equity, 1000.00_eur);
  EXPECT_EQ(at(drawn, 6), 500_eur);
  EXPECT_EQ(at(drawn, 7), 500_eur);
  EXPECT_EQ(at(drawn, 8), 300_eur);
  EXPECT_EQ(at(drawn, 12), 0_eur);
  EXPECT_EQ(at(drawn, 19), 500_eur);
  EXPECT_EQ(at(drawn, 21), 500_eur);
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
    // The multiset counts how often each slot occurs across all the pages of a side. Each slot
    // from 1 to the side's count must occur once, and every field must sit on rows 5 to 20,
    // keeping row 21 for totals.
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
  std::array<Money, 50> lines{};
  lines[0] = 1000_eur;
  lines[49] = -250_eur;
  // On every one of the six pages, row 21 shows 1000 − 250 = 750.
  for (int page = 1; page <= 6; ++page) EXPECT_EQ(at(F_PERD1(page, 0, lines), 21), 750_eur) << page;
  auto page6 = F_PERD1(6, 48, lines);  // leaving slot 48 redraws the three financial totals
  EXPECT_EQ(at(page6, 12), 1000_eur);
  EXPECT_EQ(at(page6, 11), 0_eur);
  // Leaving slot 50 does not redraw row 12, unlike leaving slot 48.
  EXPECT_FALSE(drawsRow(F_PERD1(6, 50, lines), 12));
}

TEST(DistributionTotals, RemainderIsTheBaseLessTheApplications) {
  std::array<Money, 13> dist{};
  dist[0] = 750_eur;
  dist[3] = 500_eur;
  // F_DISTR1 writes the remainder into dist[11], here 750 − 500 = 250. It therefore receives the
  // array by non-const reference.
  auto drawn = F_DISTR1(dist);
  EXPECT_EQ(dist[11], 250_eur);
  EXPECT_EQ(at(drawn, 10), 750_eur);
  EXPECT_EQ(at(drawn, 20), 250_eur);
  EXPECT_EQ(at(drawn, 21), 750_eur);
}

TEST(DistributionTotals, AcceptedProfitCarriesTheResultOfBothYears) {
  WorkingSet ws;
  ws.A_RESU1[0] = 1000_eur;
  ws.A_RESU1[49] = -250_eur;
  ws.A_DIST1[3] = 500_eur;
  ws.A_RESU2[0] = 40_eur;
  ws.A_DIST2[11] = 99_eur;  // stale remainder
  // For year 1 the result is 1000 − 250 = 750, which goes to A_PASI1[9] and A_DIST1[0], leaving a
  // remainder of 750 − 500 = 250. For year 2 the result is 40, and the stale remainder of 99 is
  // replaced by 40 because year 2 has no applications.
  carryResultOfYear(ws);
  EXPECT_EQ(ws.A_PASI1[9], 750_eur);
  EXPECT_EQ(ws.A_DIST1[0], 750_eur);
  EXPECT_EQ(ws.A_DIST1[11], 250_eur);
  EXPECT_EQ(ws.A_PASI2[9], 40_eur);
  EXPECT_EQ(ws.A_DIST2[11], 40_eur);
}

// Many lines of cents: the page totals are exact sums, with no drift from binary fractions,
// up to the largest amounts the fields hold.
TEST(PageTotals, ManyLinesOfCentsAddUpExactly) {
  std::array<Money, 50> lines{};
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i] = i % 3 == 0 ? 0.10_eur : i % 3 == 1 ? 0.20_eur : -0.30_eur;
  lines[48] = 0.07_eur;
  lines[49] = 999999999.99_eur;
  // 16 rounds of 0.10 + 0.20 - 0.30 (zero), then 0.07 and the largest amount.
  EXPECT_EQ(at(F_PERD1(1, 0, lines), 21), 1000000000.06_eur);

  std::array<Money, 21> assets{};
  assets.fill(999999999.99_eur);
  const auto drawn = F_BALA1(1, 0, assets, -0.01_eur);
  // Row 19 is 21 × 999,999,999.99 = 20,999,999,999.79. With −0.01 passed as the last argument, row
  // 21 comes out one cent lower.
  EXPECT_EQ(at(drawn, 19), 20999999999.79_eur);
  EXPECT_EQ(at(drawn, 21), 20999999999.78_eur);
}
