/*
 * Recomputes the cooperative screen's items in place, in a 29-slot array addressed 1-based.
 * results splits the accounting result into the cooperative column (item 9) and an
 * extra-cooperative result that is not stored, puts what neither column took in item 8, and puts
 * the extra column's total in item 15. counterpart derives each extra-cooperative correction.
 * bases adds the corrections to each column's result, giving items 21 and 22. F_COOPE chooses
 * which of these steps run.
 */
#include "taxentry/cooperative_results.h"

namespace mx::taxentry {

using platform::Money;

namespace {

// The extra-cooperative counterpart of a correction of the cooperative column: the return's
// total (written by the tax base chain) less what the cooperative column took.
struct Counterpart {
  int cooperative, extra, total;
};
constexpr Counterpart kCounterparts[] = {{10, 16, 23}, {11, 17, 24}, {12, 18, 25}, {14, 20, 27}};

void results(CooperativeItems& c, Money accountingResult) {
  const auto i = [&c](int n) { return coopItem(c, n); };
  coopItem(c, 9) = i(1) - i(2) - i(3) - i(28);
  const Money extra = i(5) - i(6) - i(7) - i(29);
  // E.g. result 1000, item 9 600 and extra 300: item 8 is 100 and item 15 is 400, so items 9 and
  // 15 again add up to 1000.
  coopItem(c, 8) = accountingResult - i(9) - extra;
  coopItem(c, 15) = extra + i(8);
}

void counterpart(CooperativeItems& c, const Counterpart& k) {
  coopItem(c, k.extra) = coopItem(c, k.total) - coopItem(c, k.cooperative);
}

void bases(CooperativeItems& c) {
  const auto i = [&c](int n) { return coopItem(c, n); };
  coopItem(c, 21) = i(9) + i(10) - i(11) - i(12) + i(13) + i(14);
  coopItem(c, 22) = i(15) + i(16) - i(17) - i(18) + i(20);
}

}  // namespace

Money& coopItem(CooperativeItems& items, int n) {
  // Item n is index n - 1; at() throws for any n outside 1 to 29.
  return items.at(static_cast<std::size_t>(n - 1));
}

Money coopItem(const CooperativeItems& items, int n) {
  return items.at(static_cast<std::size_t>(n - 1));
}

void F_COOPE(int kind, CooperativeItems& items, Money accountingResult, int edited) {
  if (kind == 0 || kind == 1) results(items, accountingResult);
  for (const Counterpart& k : kCounterparts)
    if (kind == 0 || (kind == 2 && k.cooperative == edited)) counterpart(items, k);
  bases(items);
}

void openCooperative(CooperativeItems& items, Money accountingResult) {
  coopItem(items, 13) = coopItem(items, 26);
  F_COOPE(0, items, accountingResult);
}

bool cooperativeOutOfStep(const CooperativeItems& stored, Money accountingResult) {
  return coopItem(stored, 9) + coopItem(stored, 15) != accountingResult;
}

}  // namespace mx::taxentry
