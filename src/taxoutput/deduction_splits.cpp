/*
 * Sets each amount of a list against what the year allows, keeping the applied and pending parts:
 * limitSplit uses a limit up row by row, and capSplit fills a cap on a running total that the
 * caller passes in and gets back.
 */
#include "taxoutput/deduction_splits.h"

namespace mx::taxoutput {
using platform::Money;

std::vector<Split> limitSplit(Money limit, const std::vector<Money>& amounts,
                              NonPositiveRows nonPositive) {
  std::vector<Split> splits;
  for (const Money d : amounts) {
    if (nonPositive == NonPositiveRows::LeaveLimit && d <= Money{}) {
      splits.push_back({});
      continue;
    }
    if (limit.negative()) limit = Money{};
    if (d > limit) {
      splits.push_back({limit, d - limit});
      limit = Money{};
    } else {
      splits.push_back({d, Money{}});
      limit -= d;
    }
  }
  return splits;
}

std::vector<Split> capSplit(Money cap, Money& applied, const std::vector<Money>& amounts) {
  std::vector<Split> splits;
  for (const Money d : amounts) {
    Money part;
    // Example: cap 100, applied 80, amount 50 gives 20 applied, 30 pending, and applied becomes
    // 100.
    if (applied >= cap)
      part = Money{};
    else if (applied + d >= cap)
      part = cap - applied;
    else
      part = d;
    applied += part;
    splits.push_back({part, d - part});
  }
  return splits;
}

}  // namespace mx::taxoutput
