// The arithmetic of the tax base: the totals of the five correction screens A1..A5 and the
// staged recomputation of A6 (correction limited by the base, cooperative reduction,
// capitalization reserve, offset of negative bases of earlier periods, levelling reserve).
// Pure functions over a screen's items and a small context; every amount is exact in cents.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/money.h"
#include "taxcalc/items.h"

namespace mx::taxcalc {

using platform::Money;

// Item n of a screen is slot n of its section record, index n - 1.
using AdjustItems = std::array<Money, 40>;  // A1..A5
using BaseItems = std::array<Money, 50>;    // A6

// What the chain carries from screen to screen while it runs.
struct ChainTotals {
  Money positive;      // running positive total
  Money negative;      // running negative total
  Money result;        // running result
  Money coopPositive;  // items 2 and 22 of A1 of a cooperative
  Money coopNegative;
};

// What the chain reads from the declaration in work.
struct BaseContext {
  bool cooperative = false;  // tax regime "4"
  platform::Date MPERINI, MPERFIN;
  Money accountingResult;  // first element of the distribution of the result
  Money pendingOffsets;    // negative bases of earlier periods still to offset (D5 slot 29)
};

// F_AJUST_1: items 38 (positive total), 39 (negative total) and 40 (result after the screen)
// of correction screen 1..5. A1's first pair (items 2 and 22) counts in its result but not in
// its totals.
void F_AJUST_1(int screen, AdjustItems& items);

// Opening A1..A5: item 1 becomes the accounting result (A1) or the running result, then the
// totals are recomputed.
void openAdjustScreen(int screen, AdjustItems& items, const ChainTotals& chain,
                      const BaseContext& ctx);
// A confirmed A1..A5 moves the running totals on (and, for A1 of a cooperative, remembers its
// first pair).
void confirmAdjustScreen(int screen, const AdjustItems& items, ChainTotals& chain,
                         const BaseContext& ctx);

// Days of the tax period, first and last day included. Nothing when a date is blank or the
// period ends before it starts; `problem` then gets the message the user sees.
std::optional<long> periodDays(platform::Date start, platform::Date end, std::string* problem);
// The base up to which negative bases are offset without the percentage: 1,000,000.00 x
// days / 365, rounded to the cent. `days` must be positive.
Money offsetThreshold(long days);

// What the A6 recomputation needs besides the items.
struct BaseRules {
  bool cooperative = false;
  Money threshold;  // offsetThreshold of the period
};
// The rules of the context; nothing (with `problem` set) when its period is unusable.
std::optional<BaseRules> baseRules(const BaseContext& ctx, std::string* problem);

// Opening A6: item 1 from the running result, the pending offsets (not a cooperative) or the
// zeroed offset items (a cooperative), the cooperative items zeroed for other companies, an
// offset percentage outside 1..100 put back to 100; then the full recomputation (step 0).
void openBaseScreen(BaseItems& items, const ChainTotals& chain, const BaseContext& ctx,
                    const BaseRules& rules);

// F_AJUST_2: recomputes A6 after the field of `step` (0 on opening: everything). Each stage
// recomputes when the step is at or before its own, so that every stage whose input may have
// changed is worked out again. False only when the offset requested at step 7 (item 17) was
// above the pending amount: it is replaced by the pending amount and the field is refused.
bool F_AJUST_2(int step, BaseItems& items, const BaseRules& rules);

// The base after the correction limited by the base and the cooperative reduction, before
// the reserves (A6 row 10), and after the capitalization reserve and the offset (row 16).
Money baseBeforeReserves(const BaseItems& items);
Money baseAfterOffset(const BaseItems& items);

// The deduction flags a confirmed A6 raises (never lowers): M_REGDEDU1 for a negative tax
// base, M_REGDEDU7 when levelling or capitalization amounts were entered.
struct BaseFlags {
  bool regdedu1 = false;
  bool regdedu7 = false;
};
BaseFlags baseFlags(const BaseItems& items);

// Slots 23 to 27 of section CO of a cooperative after A6 is confirmed.
std::array<Money, 5> cooperativeSlots(const ChainTotals& chain, const BaseItems& items);

}  // namespace mx::taxcalc
