// Joint taxation to the State and the foral territories: the volume of operations turned into
// percentages (section "TR"), the State's share that splits the liquidation, and the
// apportionment of the foral part among the four foral territories (section "L6").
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

// The working items of the "L6" screen: 1..40 the grid of four territory columns of ten
// positions (territory t, position j is item 10(t-1) + j), 49..58 the foral column of "L5",
// 61..64 the foral percentages and 65 their sum.
inline constexpr int kApportionItems = 65;
using ApportionItems = std::array<platform::Money, kApportionItems>;

// The screen opening: the percentages from "TR" (nothing: all 0), the foral column from "L5",
// the entered positions 2..4 and 6..9 of territories 1..3 from the stored "L6", then the
// shares and every remainder.
void openApportion(ApportionItems& items, const std::optional<Items>& tr, const Items& l5,
                   const std::optional<Items>& stored);
// F_LIQUI_6: the shares of the foral part (each of territories 1..3 rescaled to the foral
// percentages' total, the rounding left to the last territory that has a percentage), every
// territory's subtotal and final amount, and territory 4 as the remainder of the foral column.
// The four shares add up to the foral part to the cent.
void F_LIQUI_6(ApportionItems& items);

platform::Money& apportionItem(ApportionItems& items, int n);
platform::Money apportionItem(const ApportionItems& items, int n);
// Position j (1..10) of territory t (1..4).
platform::Money& grid(ApportionItems& items, int territory, int position);

}  // namespace mx::taxcalc
