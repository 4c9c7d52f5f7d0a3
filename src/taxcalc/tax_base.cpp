/*
 * Computes the totals of correction screens A1..A5 and recomputes the tax base screen A6 stage by
 * stage. F_AJUST_2 rebuilds items 38 and 39 on every call; the first two stages add their applied
 * amounts to item 39 and lower the running base, and the later stages read the base that results.
 * The step passed in decides which stages take their requests again from the entered items; later
 * stages keep the amounts already applied. Screen totals move into ChainTotals only through
 * confirmAdjustScreen, after a screen is accepted.
 */
#include "taxcalc/tax_base.h"

#include <algorithm>

#include "platform/cp850.h"

namespace mx::taxcalc {
using namespace platform::literals;

namespace {

// The steps that name the stages: the field just left decides where recomputing starts.
constexpr int kLimitedCorrectionStep = 3;
constexpr int kCooperativeStep = 4;
constexpr int kCapitalizationStep = 5;
constexpr int kOffsetStep = 7;
constexpr int kLevellingStep = 8;

// Item 6 is a percentage kept as an amount, so 100_eur stands for 100 %.
constexpr Money kHundred = 100_eur;

Money positivePart(Money m) {
  return m.negative() ? Money() : m;
}

Money halfOf(Money base) {
  return base.mulRatio(1, 2);
}

// Stage 2: the negative correction limited by the base.
void limitedCorrection(int step, BaseItems& a, Money& base) {
  if (step <= kLimitedCorrectionStep) {
    const Money requested = item(a, 20);
    // Example: 500.00 requested against a base of 300.00 gives 300.00, which leaves a base of
    // zero.
    item(a, 28) = requested > Money() && base > Money() ? std::min(requested, base) : Money();
    item(a, 24) = item(a, 28);
  }
  // Item 39 was reset by F_AJUST_2 just before, so this addition does not pile up across calls; it
  // also applies when a later step kept item 28 unchanged.
  item(a, 39) += item(a, 28);
  base -= item(a, 28);
}

// Stage 3: the cooperative reduction, at most half the base; item 23 keeps the uncut value.
void cooperativeReduction(int step, BaseItems& a, Money& base) {
  if (step == kCooperativeStep) {
    item(a, 27) = item(a, 23) = positivePart(item(a, 19));
  } else if (step < kCooperativeStep) {
    // Before step 4 the suggestion is half the base. At step 4 the typed item 19 is kept and only
    // item 27 is cut. Example: base 1,000.00 and 700.00 typed gives item 23 = 700.00 and item 27 =
    // 500.00.
    item(a, 19) = item(a, 23) = item(a, 27) = base > Money() ? halfOf(base) : Money();
  }
  if (base > Money() && item(a, 27) > halfOf(base)) item(a, 27) = halfOf(base);
  item(a, 39) += item(a, 27);
  base -= item(a, 27);
}

// Stage 4: the three capitalization components, together at most 10 % of a positive base.
void capitalizationReserve(int step, BaseItems& a, Money base) {
  if (step > kCapitalizationStep) return;
  if (base <= Money()) {
    item(a, 4) = item(a, 30) = item(a, 42) = Money();
    return;
  }
  Money left = base.percent(10);
  // The components share one 10 % cap in this order. Example: base 10,000.00 and entries of 600,
  // 700 and 100 give 600, 400 and 0.
  for (const auto& [entered, applied] : {std::pair{3, 4}, {29, 30}, {41, 42}}) {
    item(a, applied) = std::min(positivePart(item(a, entered)), left);
    left -= item(a, applied);
  }
}

// Stage 5: the offset of negative bases of earlier periods. False when the offset typed at
// step 7 was above the pending amount.
bool offset(int step, BaseItems& a, Money base, Money threshold) {
  bool accepted = true;
  Money& requested = item(a, 17);
  const Money pending = item(a, 21);
  if (step == kOffsetStep) {
    if (requested > pending) {
      requested = pending;
      accepted = false;
    }
  } else {
    // Any step other than 7, including 6 (items 5 and 6), puts the request back to the whole
    // pending amount before the limits below.
    requested = pending;
  }
  requested = positivePart(requested);
  Money& applied = item(a, 25);
  if (base <= Money()) {
    requested = applied = Money();
    return accepted;
  }
  requested = std::min(requested, base);
  const Money percentage = item(a, 6);
  if (base <= threshold || percentage >= kHundred) {
    applied = requested;
  } else {
    const Money untouched = item(a, 5);
    // Example: base 2,000,000.00, item 5 = 1,000,000.00 and 50 % give a limit of 500,000.00 +
    // 1,000,000.00 = 1,500,000.00.
    const Money limit = (base - untouched).percent(percentage.decimal()) + untouched;
    if (requested > limit)
      requested = applied = positivePart(limit);
    else
      applied = requested;
  }
  // The third capitalization component is not deducted in this cut.
  applied = positivePart(std::min(applied, base - item(a, 4) - item(a, 30)));
  return accepted;
}

// Stage 7: the levelling reserve. A positive base is reduced, each line at most 10 % of the
// base and the threshold together with the lines before it; a negative base is brought up,
// at most to zero.
void levellingReserve(int step, BaseItems& a, Money base, Money threshold) {
  if (step > kLevellingStep) return;
  constexpr std::array<std::array<int, 4>, 4> lines{{
      // addition entered, reduction entered, addition applied, reduction applied
      {7, 8, 9, 10},
      {31, 32, 33, 34},
      {43, 44, 45, 46},
      {47, 48, 49, 50},
  }};
  for (const auto& l : lines) {
    item(a, l[0]) = positivePart(item(a, l[0]));
    item(a, l[1]) = positivePart(item(a, l[1]));
  }
  Money before;
  if (base > Money()) {
    const Money tenPercent = base.percent(10);
    for (const auto& l : lines) {
      item(a, l[2]) = Money();
      // Each line can take only what the lines before it left under both caps. Example: base
      // 100,000.00, entries 8,000 and 5,000 give 8,000 and 2,000, and nothing to the lines after
      // them.
      Money reduction = std::min(item(a, l[1]), tenPercent - before);
      reduction = std::min(reduction, threshold - before);
      item(a, l[3]) = reduction;
      before += reduction;
    }
  } else {
    for (const auto& l : lines) {
      item(a, l[3]) = Money();
      // Example: base −3,000.00 and additions of 2,000 and 2,000 give 2,000 and 1,000, which
      // brings the base to zero.
      const Money addition = std::min(item(a, l[0]), -base - before);
      item(a, l[2]) = addition;
      before += addition;
    }
  }
}

}  // namespace

void F_AJUST_1(int screen, AdjustItems& items) {
  if (screen == 1) {
    // Every decrease item is its increase item plus 20, so the two sums cover matching rows.
    item(items, 38) = sumItems(items, 3, 14);
    item(items, 39) = sumItems(items, 23, 34);
    item(items, 40) =
        item(items, 1) + item(items, 2) - item(items, 22) + item(items, 38) - item(items, 39);
  } else {
    item(items, 38) = sumItems(items, 2, 16);
    item(items, 39) = sumItems(items, 22, 36);
    item(items, 40) = item(items, 1) + item(items, 38) - item(items, 39);
  }
}

void openAdjustScreen(int screen, AdjustItems& items, const ChainTotals& chain,
                      const BaseContext& ctx) {
  item(items, 1) = screen == 1 ? ctx.accountingResult : chain.result;
  F_AJUST_1(screen, items);
}

void confirmAdjustScreen(int screen, const AdjustItems& items, ChainTotals& chain,
                         const BaseContext& ctx) {
  // The totals accumulate screen after screen, while the result is replaced by the one this screen
  // carries on.
  chain.positive += item(items, 38);
  chain.negative += item(items, 39);
  chain.result = item(items, 40);
  if (screen == 1 && ctx.cooperative) {
    chain.coopPositive = item(items, 2);
    chain.coopNegative = item(items, 22);
  }
}

std::optional<long> periodDays(platform::Date start, platform::Date end, std::string* problem) {
  const auto fail = [problem](std::string_view text) -> std::optional<long> {
    if (problem) *problem = text;
    return std::nullopt;
  };
  if (start.empty() || end.empty()) return fail("¡ FALTAN LAS FECHAS DEL PERIODO IMPOSITIVO !"_cp);
  if (end < start) return fail("¡ EL PERIODO IMPOSITIVO ACABA ANTES DE EMPEZAR !"_cp);
  // Both days are counted: a period that starts and ends on the same day gives 1.
  return end - start + 1;
}

Money offsetThreshold(long days) {
  // Example: 182 days give 1,000,000.00 × 182 / 365 = 498,630.14.
  return (1'000'000_eur).mulRatio(days, 365);
}

std::optional<BaseRules> baseRules(const BaseContext& ctx, std::string* problem) {
  const std::optional<long> days = periodDays(ctx.MPERINI, ctx.MPERFIN, problem);
  if (!days) return std::nullopt;
  return BaseRules{ctx.cooperative, offsetThreshold(*days)};
}

void openBaseScreen(BaseItems& items, const ChainTotals& chain, const BaseContext& ctx,
                    const BaseRules& rules) {
  item(items, 1) = chain.result;
  if (ctx.cooperative) {
    // A cooperative's negative results are offset in the liquidation, never here.
    item(items, 17) = item(items, 21) = item(items, 25) = Money();
  } else {
    item(items, 21) = ctx.pendingOffsets;
    item(items, 19) = item(items, 23) = item(items, 27) = Money();
  }
  Money& percentage = item(items, 6);
  // A stored zero or out-of-range percentage opens as 100 %, so the offset is not limited by the
  // percentage.
  if (percentage <= Money() || percentage > kHundred) percentage = kHundred;
  F_AJUST_2(0, items, rules);
}

bool F_AJUST_2(int step, BaseItems& a, const BaseRules& rules) {
  item(a, 38) = item(a, 15) + item(a, 18);
  item(a, 39) = item(a, 16);
  // Stages 2 and 3 change `base` in place. The capitalization and offset stages only set their
  // items, and the next lines subtract what they applied.
  Money base = item(a, 1) + item(a, 38) - item(a, 39);
  limitedCorrection(step, a, base);
  if (rules.cooperative) cooperativeReduction(step, a, base);
  capitalizationReserve(step, a, base);
  bool accepted = true;
  if (!rules.cooperative) accepted = offset(step, a, base, rules.threshold);
  base -= item(a, 4) + item(a, 30) + item(a, 42) + item(a, 25);
  // The levelling reserve sees the base after the capitalization reserve and the offset.
  levellingReserve(step, a, base, rules.threshold);
  for (const auto& [addition, reduction] : {std::pair{9, 10}, {33, 34}, {45, 46}, {49, 50}})
    base += item(a, addition) - item(a, reduction);
  item(a, 40) = base;
  return accepted;
}

Money baseBeforeReserves(const BaseItems& items) {
  // This is right only after F_AJUST_2 has run, because item 39 then holds items 28 and 27 as well
  // as item 16.
  return item(items, 1) + item(items, 38) - item(items, 39);
}

Money baseAfterOffset(const BaseItems& items) {
  return baseBeforeReserves(items) - item(items, 4) - item(items, 30) - item(items, 42) -
         item(items, 25);
}

BaseFlags baseFlags(const BaseItems& items) {
  const auto sum = [&](std::initializer_list<int> slots) {
    Money total;
    for (const int n : slots) total += item(items, n);
    return total;
  };
  // The second flag goes by the entered levelling and capitalization amounts, whatever was
  // applied.
  return {item(items, 40).negative(), !sum({7, 31, 43, 47}).isZero() ||
                                          !sum({8, 32, 44, 48}).isZero() ||
                                          !sum({3, 29, 41}).isZero()};
}

std::array<Money, 5> cooperativeSlots(const ChainTotals& chain, const BaseItems& items) {
  // The negative slot also includes the first capitalization component applied (item 4). The last
  // two slots are net: items 15 − 16, and item 18 less the correction applied (item 28).
  return {chain.positive + chain.coopPositive, chain.negative + chain.coopNegative + item(items, 4),
          item(items, 27), item(items, 15) - item(items, 16), item(items, 18) - item(items, 28)};
}

}  // namespace mx::taxcalc
