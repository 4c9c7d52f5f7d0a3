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
// The amounts set one after another against a limit that each applied part uses up; a limit
// below zero counts as 0. A row of 0 or less: with `passNonPositive` it is applied whole (a
// negative amount raises what is left), otherwise it gives two zeros and leaves the limit.
std::vector<Split> limitSplit(platform::Money limit, const std::vector<platform::Money>& amounts,
                              bool passNonPositive);
// The amounts set against a cap on the running applied total `applied` (which the split
// carries on, so a later list can continue from it).
std::vector<Split> capSplit(platform::Money cap, platform::Money& applied,
                            const std::vector<platform::Money>& amounts);

}  // namespace mx::taxoutput
