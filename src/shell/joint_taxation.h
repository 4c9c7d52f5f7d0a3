// The joint-taxation table of a company taxed by the State and the foral territories: the foral
// part of the result shared among the four foral territories, with what each subtracts and
// adds. The liquidation screen and both page 26 writers compute it here, so they agree to the
// cent.
#pragma once

#include <array>

#include "platform/money.h"
#include "store/sections.h"

namespace mx::shell {

// Items 1..65 (item n at index n - 1). 1..40: four territory columns of ten positions
// (territory t, position j is item 10(t - 1) + j: 1 the share, 2..4 subtracted, 5 the subtotal,
// 6..9 added, 10 the final amount); 49..58 the foral total column; 61..64 the foral
// territories' percentages (12.34 % is 12.34) and 65 their sum.
inline constexpr int kJointItems = 65;
using JointTable = std::array<platform::Money, kJointItems>;

platform::Money& jointItem(JointTable& items, int n);
platform::Money jointItem(const JointTable& items, int n);
// Position j (1..10) of territory t (1..4).
platform::Money& jointCell(JointTable& items, int territory, int position);
platform::Money jointCell(const JointTable& items, int territory, int position);

// F_LIQUI_6: the shares of the foral part (each of territories 1..3 rescaled to the foral
// percentages' total, the rounding left to the last territory that has a percentage), every
// territory's subtotal and final amount, and territory 4 as the remainder of the foral column.
// The four shares add up to the foral part to the cent.
void F_LIQUI_6(JointTable& items);

// The table as read from the records: the "TR" percentages, the foral column of "L5" and the
// entered positions 2..4 and 6..9 of territories 1..3 of "L6" (a missing record reads as
// zeros); nothing computed yet.
JointTable jointRecords(const store::SectionValues& tr, const store::SectionValues& l5,
                        const store::SectionValues& l6);

// F_GRUPO11: the table the page 26 writers read: the records, the shares and closes of
// territories 1..3 as F_LIQUI_6 makes them, and every position of territory 4 the remainder of
// the foral column. With the foral column as the liquidation computes it, territory 4's
// subtotal and final amount are the ones F_LIQUI_6 closes, so the pages match the screen.
JointTable F_GRUPO11(const store::SectionValues& tr, const store::SectionValues& l5,
                     const store::SectionValues& l6);

}  // namespace mx::shell
