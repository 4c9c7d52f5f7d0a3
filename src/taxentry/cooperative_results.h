// The arithmetic of the cooperative screen (section "CO"): the accounting result split into
// the cooperative and extra-cooperative columns, the corrections of each column and the two
// tax bases the gross tax reads (slots 21 and 22).
#pragma once

#include <array>

#include "platform/money.h"

namespace mx::taxentry {

// Item n of the screen is slot n of the "CO" record.
inline constexpr int kCooperativeItems = 29;
using CooperativeItems = std::array<platform::Money, kCooperativeItems>;

platform::Money& coopItem(CooperativeItems& items, int n);
platform::Money coopItem(const CooperativeItems& items, int n);

// F_COOPE: kind 0 recomputes everything (the screen opening), 1 the results, the unassigned
// difference and the bases (after a field of the results rows), 2 the extra-cooperative
// counterpart of the correction `edited` (10, 11, 12 or 14; 13 has none) and the bases.
// `accountingResult` is the first value of the distribution of the result.
void F_COOPE(int kind, CooperativeItems& items, platform::Money accountingResult, int edited = 0);

// The screen opening: item 13 takes the last-screen correction written by the tax base chain
// (item 26), then everything is recomputed.
void openCooperative(CooperativeItems& items, platform::Money accountingResult);

// Whether the stored results no longer add up to the accounting result, so that the screen
// must be saved even when only reviewed.
bool cooperativeOutOfStep(const CooperativeItems& stored, platform::Money accountingResult);

}  // namespace mx::taxentry
