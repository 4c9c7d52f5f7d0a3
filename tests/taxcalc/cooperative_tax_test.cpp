// A cooperative's gross tax at each of its rates: the bases the cooperative screen leaves in
// "CO" slots 21 and 22 taxed at the rate of the characteristics page and at 25 %, rounded once.
#include <gtest/gtest.h>

#include "taxcalc/liquidation_steps.h"
#include "taxentry/cooperative_results.h"

namespace mx::taxcalc {
namespace {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

TEST(CooperativeTax, EachRateOnBothKindsOfResult) {
  struct Case {
    Decimal rate;
    Money cooperative, accounting;  // the extra-cooperative result is the difference
    Money gross;
  } cases[] = {
      // 10,000.05 x rate + 2,000.03 x 25 % (500.0075), rounded once.
      {20, 10000.05_eur, 12000.08_eur, 2500.02_eur},
      {25, 10000.05_eur, 12000.08_eur, 3000.02_eur},
      {30, 10000.05_eur, 12000.08_eur, 3500.02_eur},
      {35, 10000.05_eur, 12000.08_eur, 4000.03_eur},
      // A cooperative loss: the gross tax stays negative.
      {20, -10000_eur, -8000_eur, -1500_eur},
      {35, -10000_eur, -8000_eur, -3000_eur},
  };
  for (const Case& c : cases) {
    taxentry::CooperativeItems co{};
    taxentry::coopItem(co, 1) = c.cooperative;
    taxentry::openCooperative(co, c.accounting);

    LiquidationContext ctx;
    ctx.regime = "4";
    ctx.coopRate = c.rate;
    ctx.coopResults = taxentry::coopItem(co, 21);
    ctx.extraCoopResults = taxentry::coopItem(co, 22);
    Items l1{};
    item(l1, 1) = c.accounting;
    openL1(l1, ctx, false);
    recomputeL1(l1, ctx, 0);
    EXPECT_EQ(item(l1, 7), Money::of(c.rate)) << c.rate;
    EXPECT_EQ(item(l1, 3), c.accounting - c.cooperative) << c.rate;
    EXPECT_EQ(item(l1, 8), c.gross) << c.rate << " on " << c.cooperative;
  }
}

}  // namespace
}  // namespace mx::taxcalc
