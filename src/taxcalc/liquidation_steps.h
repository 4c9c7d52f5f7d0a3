// The computations of the five liquidation screens over their items: the gross tax by regime
// and rate (L1), the reductions (L2), the deductions (L4), the amounts subtracted (L7) and the
// final result (L5). Each screen runs its opening once and its recomputation when it opens
// and after every field; a recomputation returns false when the field just left is refused.
#pragma once

#include <array>
#include <string>

#include "platform/decimal.h"
#include "platform/money.h"
#include "taxcalc/deduction_limits.h"

namespace mx::taxcalc {

// What the screens read besides their own items.
struct LiquidationContext {
  std::string regime = "0";        // M_REGTRIBU
  std::string transparency = "1";  // M_TIPOTRAN, under regime "3"
  std::string size = "0";          // M_REDUDIME: "4", "5" new company, "3" the 20 % case
  platform::Decimal coopRate;      // M_TIPOCOOP, percent
  // M_RESITRAN, M_NORETRAN, M_NOIDTRAN: percentages of the base by kind of partner.
  platform::Decimal resident, nonResident, unidentified;
  long periodDays = 365;  // MPERFIN - MPERINI + 1
  bool joint = false;     // M_REGCONJU "+"
  // The State's share of the result (1 = all of it).
  platform::Decimal stateShare = 1;
  // Cooperatives: CO slots 21 and 22, D5 slot 30.
  platform::Money coopResults, extraCoopResults, coopPending;
};

// L1 item 13 (the shares taxed at 1 %) has a field only for a transparent entity of type "5";
// items 9 and 14 to 19 only for a cooperative.
bool isCooperative(const LiquidationContext& ctx);
bool isTransparency(const LiquidationContext& ctx, std::string_view type);

// The new-company band: 300,000.00 x days / 365 rounded under M_REDUDIME "5", else 0 (0 too
// when the period has no days).
platform::Money newCompanyBand(const LiquidationContext& ctx);

// L1 as it opens, item 1 already the base: the rate (item 7) by regime, the partners' shares,
// the cooperative's results and pending amounts. `existed`: an L1 record was stored, whose
// rate the general regimes keep. A base of zero or less zeroes the amounts, never the rate.
void openL1(Items& l1, const LiquidationContext& ctx, bool existed);
// The gross tax (item 8) of L1 by regime, before the cut at 0.
platform::Money grossTax(const Items& l1, const LiquidationContext& ctx);
// Items 8, 20, 10 (and the cooperative's 9, 12) from the others. `fieldLeft` is the item just
// left (0 when the screen opens); item 9 above the pending amount is set back and refused.
bool recomputeL1(Items& l1, const LiquidationContext& ctx, int fieldLeft);

// L2 as it opens: items 9 to 14 from the deduction summary, which are also their maxima.
using L2Maxima = std::array<platform::Money, 6>;  // items 9..14
L2Maxima openL2(Items& l2, const DeductionSummary& deduc);
// The reductions applied (items 23 to 37) from item `from` on (3 when the screen opens), and
// the result (item 40). Items 9 to 14 above their maxima are set back and refused.
bool recomputeL2(Items& l2, const L2Maxima& maxima, const LiquidationContext& ctx, int from);

// L4 as it opens, item 1 already the carried tax: items 3 to 8 pre-filled, their maxima as
// entered and the limited maxima of the groups.
struct L4Limits {
  std::array<platform::Money, 8> entered{};  // items 2..9 as the screen opened
  LimitedMaxima limited;
  platform::Money enteredOf(int n) const { return entered.at(static_cast<std::size_t>(n - 2)); }
};
L4Limits openL4(Items& l4, const DeductionSummary& deduc, const LiquidationContext& ctx);
// The application and the result (item 25); items 3 to 8 above their maxima are set back and
// refused (`fieldLeft` 0 when the screen opens).
bool recomputeL4(Items& l4, const L4Limits& limits, int fieldLeft);

// L7: the sum of the sixteen amounts (item 21), the result (item 22) and its State and foral
// parts (items 23, 24).
void recomputeL7(Items& l7, const LiquidationContext& ctx);
// L5: the State and foral parts of the carried amount, the subtotals and final results.
void recomputeL5(Items& l5, const LiquidationContext& ctx);

// The items of screen `section` that belong to another regime than the context's are
// cleared as the screen opens, so that figures stored under a regime the company no longer
// has neither show nor are saved again: on L1 the cooperative's (2, 3, 9, 11, 12, 14..19)
// and the partners' shares (4..6, and 13 outside transparency type "5"); on L5 the foral
// column without joint taxation (4, 8..10, 12, 16..18, 20, 24); on L7 the foral part (24).
void dropOtherRegimes(char section, Items& items, const LiquidationContext& ctx);

// The item each screen carries to the next: L1 10, L2 40, L4 25, L7 22 (0 for L5).
int resultItem(char section);

}  // namespace mx::taxcalc
