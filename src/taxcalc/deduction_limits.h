// The deductions screen's three computations: the most each group of pending deductions may
// take as percentages of the tax, their application in a fixed order until the tax is used
// up, and the distribution of what was applied back into the deduction records.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/decimal.h"
#include "platform/money.h"
#include "store/sections.h"
#include "taxcalc/items.h"

namespace mx::taxcalc {

// The items of a section record: item n is element n - 1.
using Items = store::SectionValues;
// The deduction summary A_DEDUC: element k is element k - 1.
using DeductionSummary = std::array<platform::Money, 33>;

inline platform::Money element(const DeductionSummary& deduc, int k) {
  return deduc.at(static_cast<std::size_t>(k - 1));
}

// Whether the amount exceeds `percent` % of q, compared with the exact product.
bool exceedsPercent(platform::Money amount, platform::Money q, int percent);
// `percent` % of q rounded to the cent.
platform::Money percentOf(platform::Money q, int percent);
// The amount capped at `percent` % of q: the rounded cap when the amount exceeds the exact
// product, the amount otherwise.
platform::Money capAt(platform::Money amount, platform::Money q, int percent);

// The share of the partners whose deductions count: 1, or the non-resident partners'
// percentage / 100 (rounded to 2 decimals, within 0 and 1) for a transparent entity of
// type "3".
platform::Decimal partnersFactor(std::string_view regime, std::string_view transparency,
                                 platform::Decimal nonResident);

// The most each group of the deductions screen may take: items 3 to 9 of L4.
struct LimitedMaxima {
  std::array<platform::Money, 7> byItem{};
  platform::Money& of(int l4item) { return byItem.at(static_cast<std::size_t>(l4item - 3)); }
  platform::Money of(int l4item) const { return byItem.at(static_cast<std::size_t>(l4item - 3)); }
};

// L4 items 3 to 8 from the deduction summary, as the deductions screen opens.
void prefillDeductions(Items& l4, const DeductionSummary& deduc);

// The limited maxima against the tax q = L4 item 1; item 5 and item 9 of L4 are their own
// maxima. `factor` is the partners' factor.
LimitedMaxima F_LIMILIQU(const Items& l4, const DeductionSummary& deduc, platform::Decimal factor);

// Sets the applied items 13 to 19 of L4 from items 3 to 9 within the maxima, taking the
// groups in the order 13, 18, 17, 15, 14, 16 until the tax left after items 2 and 9 is used
// up. Returns the sum of items 13 to 18. A negative candidate applies 0.
platform::Money F_APLIDEDU(Items& l4, const LimitedMaxima& maxima);

// The deduction records the distribution writes into; a missing one reads as zeros and is
// left missing.
struct DeductionRecords {
  std::optional<Items> D1, D2, D3, D4;
};

// Writes into the records how much of each deduction was applied: D1 slots 35..37, D2 slot
// 52, D3 slots 31..42 and 44..57, D4 slots 25..32, within the budgets of the applied items
// 13, 14, 15, 17 and 18 of L4.
void F_CALCUDED(const Items& l4, const DeductionSummary& deduc, DeductionRecords& records);

}  // namespace mx::taxcalc
