// Joint taxation to the State and the foral territories: the volume of operations turned into
// percentages (section "TR") and the State's share that splits the liquidation. The
// apportionment of the foral part among the foral territories (section "L6") is
// shell/joint_taxation.h.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/decimal.h"
#include "platform/money.h"
#include "taxcalc/deduction_limits.h"
#include "taxcalc/items.h"

namespace mx::taxcalc {

// The items of the "TR" screen: 1..8 amounts; 9..12 the foral percentages and 13 the State's,
// held as amounts with two decimals (12.34 % is 12.34). The record stores the percentages
// multiplied by 100 (12.34 % as 1234).
using JointItems = std::array<platform::Money, 13>;

JointItems jointFromRecord(const Items& record);
Items jointToRecord(const JointItems& items);

// F_CONJU: the volume of operations (item 3), the four foral percentages, the common
// territory's volume (item 8) and the State's percentage (item 13). A volume of 0 leaves every
// foral percentage at 0 and the State at 100. The five percentages add up to 100; when
// rounding would leave the State a share its volume does not have (a State of no volume, or
// one below 0), the difference goes to the foral territory of largest volume instead.
void F_CONJU(JointItems& items);

// What makes the volumes unusable, as the message that says so; nothing when they are sound.
// A foral volume is never negative nor, with the others, more than the volume of operations,
// which is itself never negative.
std::optional<std::string_view> jointVolumeProblem(const JointItems& items);

// The State's share of the liquidation (1 = all of it): the "TR" slot 13 over 10,000, to 4
// decimals, when the company pays jointly and the record exists.
platform::Decimal stateShare(bool joint, const std::optional<Items>& tr);

}  // namespace mx::taxcalc
