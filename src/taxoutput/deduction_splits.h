// The two ways a list of amounts carried forward is set against what the year allows: a limit
// that each applied part uses up, and a cap on the running total applied.
#pragma once

#include <vector>

#include "platform/money.h"

namespace mx::taxoutput {

// What a row's amount gives to the year and what stays pending.
struct Split {
  platform::Money applied;
  platform::Money pending;
};
// What a limit split does with a row of 0 or less.
enum class NonPositiveRows : unsigned char {
  // The row goes through the split: applied whole, a negative amount raising what is left.
  Split,
  // The row applies nothing, keeps nothing pending and leaves the limit as it was.
  LeaveLimit,
};
// The amounts set one after another against a limit that each applied part uses up; a limit
// below zero counts as 0.
std::vector<Split> limitSplit(platform::Money limit, const std::vector<platform::Money>& amounts,
                              NonPositiveRows nonPositive);
// The amounts set against a cap on the running applied total `applied` (which the split
// carries on, so a later list can continue from it).
std::vector<Split> capSplit(platform::Money cap, platform::Money& applied,
                            const std::vector<platform::Money>& amounts);

}  // namespace mx::taxoutput
