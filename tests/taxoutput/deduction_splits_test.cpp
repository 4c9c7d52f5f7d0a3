// The limit split and the cap split of amounts carried forward.
#include "taxoutput/deduction_splits.h"

#include <gtest/gtest.h>

#include <vector>

namespace mx::taxoutput {
namespace {
using namespace platform::literals;
using platform::Money;

// Checks limitSplit and capSplit through the applied and pending parts of the Split each one
// returns per amount. limitSplit spends one limit down the rows, and NonPositiveRows decides
// whether a negative row changes that limit. capSplit advances a running total held by the caller,
// so successive lists share one cap.
std::vector<Money> applied(const std::vector<Split>& splits) {
  std::vector<Money> a;
  for (const Split& s : splits) a.push_back(s.applied);
  return a;
}
std::vector<Money> pending(const std::vector<Split>& splits) {
  std::vector<Money> p;
  for (const Split& s : splits) p.push_back(s.pending);
  return p;
}

TEST(LimitSplitTest, EachRowUsesUpWhatIsLeftOfTheLimit) {
  struct Case {
    const char* name;
    Money limit;
    std::vector<Money> amounts;
    NonPositiveRows nonPositive;
    std::vector<Money> applied, pending;
  };
  const Case cases[] = {
      {"limit reached in the second row",
       150.00_eur,
       {100.00_eur, 100.00_eur, 30.00_eur},
       NonPositiveRows::Split,
       {100.00_eur, 50.00_eur, 0.00_eur},
       {0.00_eur, 50.00_eur, 30.00_eur}},
      {"a negative limit counts as zero",
       -10.00_eur,
       {40.00_eur},
       NonPositiveRows::Split,
       {0.00_eur},
       {40.00_eur}},
      {"a negative row raises the limit",
       100.00_eur,
       {-20.00_eur, 130.00_eur},
       NonPositiveRows::Split,
       {-20.00_eur, 120.00_eur},
       {0.00_eur, 10.00_eur}},
      {"a negative row left out keeps the limit",
       100.00_eur,
       {-20.00_eur, 110.00_eur},
       NonPositiveRows::LeaveLimit,
       {0.00_eur, 100.00_eur},
       {0.00_eur, 10.00_eur}},
      {"an amount equal to the limit is applied whole",
       80.00_eur,
       {80.00_eur, 1.00_eur},
       NonPositiveRows::Split,
       {80.00_eur, 0.00_eur},
       {0.00_eur, 1.00_eur}},
  };
  for (const Case& c : cases) {
    // With Split, the -20 row is applied as -20 and lifts the remaining limit to 120, so 130
    // leaves 10 pending; with LeaveLimit the same row applies 0, and 110 uses the whole 100.
    const std::vector<Split> s = limitSplit(c.limit, c.amounts, c.nonPositive);
    EXPECT_EQ(applied(s), c.applied) << c.name;
    EXPECT_EQ(pending(s), c.pending) << c.name;
  }
}

TEST(CapSplitTest, TheRunningTotalStopsAtTheCapAndCarriesOn) {
  // Starts at zero and is advanced by each capSplit call that follows.
  Money total;
  // The first 60 fits (total 60), the second 60 finds 40 of room and leaves 20 pending, and the 5
  // finds none.
  const std::vector<Split> first = capSplit(100.00_eur, total, {60.00_eur, 60.00_eur, 5.00_eur});
  EXPECT_EQ(applied(first), (std::vector<Money>{60.00_eur, 40.00_eur, 0.00_eur}));
  EXPECT_EQ(pending(first), (std::vector<Money>{0.00_eur, 20.00_eur, 5.00_eur}));
  EXPECT_EQ(total, 100.00_eur);
  // A later list with a higher cap continues from the total applied so far.
  const std::vector<Split> second = capSplit(130.00_eur, total, {20.00_eur, 20.00_eur});
  // The room is 130 - 100 = 30: 20, then 10.
  EXPECT_EQ(applied(second), (std::vector<Money>{20.00_eur, 10.00_eur}));
  EXPECT_EQ(total, 130.00_eur);
  // Already above a lower cap: nothing more.
  const std::vector<Split> third = capSplit(50.00_eur, total, {1.00_eur});
  EXPECT_EQ(applied(third), (std::vector<Money>{0.00_eur}));
  EXPECT_EQ(pending(third), (std::vector<Money>{1.00_eur}));
}

}  // namespace
}  // namespace mx::taxoutput
