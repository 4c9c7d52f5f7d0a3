// The liquidation: from the tax base to the amount to pay or refund, in five screens run one
// after another (gross tax L1, reductions L2, deductions L4, amounts subtracted L7, result L5),
// each starting from the amount the one before left.
#pragma once

#include <functional>

#include "platform/money.h"

namespace mx::taxcalc {

// The entry screens of the special regimes that the liquidation runs before its own. They
// belong to the entry of the return, so the program installs them; each returns false when
// abandoned. Until one is installed, a company of its regime is told that the option is not
// available yet and nothing is computed.
struct RegimeScreens {
  std::function<bool()> partners;     // transparent entity: the partner list, saved
  std::function<bool()> cooperative;  // cooperative: its results screen
};
void setRegimeScreens(RegimeScreens screens);

// Runs the liquidation after the tax base chain: both years' balance sheets must balance;
// then the screens in order from the tax base, stopping at the first one abandoned. The
// declaration is marked computed ("L ") when the last screen is confirmed.
void F_SOCLIQUI();

// One screen: section '1', '2', '4', '7' or '5' with its item count (21, 40, 25, 24, 31).
// Item 1 is the carried amount; on confirmation the record is saved, even unrevised, and the
// carried amount becomes the screen's result. False when abandoned.
bool F_LIQUI(char section, int itemCount, platform::Money& M_LIQARRAS);

}  // namespace mx::taxcalc
