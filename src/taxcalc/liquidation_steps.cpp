/*
 * Holds the arithmetic of each liquidation screen on its numbered items. An open function fills
 * items from the context or the deduction summary, and may return the limits later checks need. A
 * recompute function, given the field just left, lowers an entry above its limit and rederives the
 * totals, returning false when it lowered one. resultItem names the item that F_LIQUI carries to
 * the next screen.
 */
#include "taxcalc/liquidation_steps.h"

#include <algorithm>
#include <vector>

namespace mx::taxcalc {

using platform::Decimal;
using platform::Money;

namespace {

Money rate(Decimal percent) {
  // A percentage as an amount, for example 25 as 25.00, so it compares with item 7.
  return Money::of(percent);
}

bool newCompany(const LiquidationContext& ctx) {
  return ctx.size == "4" || ctx.size == "5";
}

// The rate of a transparent entity by its type; nothing for type "6", which keeps its own.
void transparencyRate(Items& l1, const LiquidationContext& ctx) {
  const std::string& type = ctx.transparency;
  if (type == "1") item(l1, 7) = Money();
  // For type "2": size "4" or "5" gives 15, size "3" gives 20, anything else 25. Types "1", "3"
  // and "5" also set item 7; the others leave it alone.
  if (type == "2") item(l1, 7) = rate(newCompany(ctx) ? 15 : ctx.size == "3" ? 20 : 25);
  if (type == "3") item(l1, 7) = rate(25);
  if (type == "5") item(l1, 7) = rate(newCompany(ctx) ? 15 : 25);
}

}  // namespace

bool isCooperative(const LiquidationContext& ctx) {
  return ctx.regime == "4";
}

bool isTransparency(const LiquidationContext& ctx, std::string_view type) {
  return ctx.regime == "3" && ctx.transparency == type;
}

Money newCompanyBand(const LiquidationContext& ctx) {
  if (ctx.size != "5" || ctx.periodDays < 1) return Money();
  // 300,000.00 prorated by days over 365. For example, 183 days gives about 150,410.96.
  return Money::fromCents(30'000'000).mulRatio(ctx.periodDays, 365);
}

void openL1(Items& l1, const LiquidationContext& ctx, bool existed) {
  const Money base = item(l1, 1);
  const bool positive = base > Money();
  const std::string& regime = ctx.regime;
  // A non-positive base clears the computed items, except for regimes "3" and "4", which compute
  // theirs below.
  if (!positive && regime != "3" && regime != "4")
    for (const int n : {2, 3, 4, 5, 6, 8, 9, 10}) item(l1, n) = Money();

  if (regime == "1") item(l1, 7) = rate(10);
  if (regime == "2") item(l1, 7) = rate(25);
  if (regime == "5" || regime == "6") item(l1, 7) = rate(1);

  if (regime == "3") {
    if (ctx.transparency == "4") {
      for (int n = 4; n <= 8; ++n) item(l1, n) = Money();
    } else {
      item(l1, 4) = base.percent(ctx.resident);
      item(l1, 5) = base.percent(ctx.nonResident);
      item(l1, 6) = base.percent(ctx.unidentified);
      if (!positive) item(l1, 8) = Money();
      transparencyRate(l1, ctx);
    }
  }

  if (regime == "4") {
    item(l1, 2) = ctx.coopResults;
    item(l1, 3) = ctx.extraCoopResults;
    for (int n = 4; n <= 6; ++n) item(l1, n) = Money();
    item(l1, 7) = rate(ctx.coopRate);
    item(l1, 9) = ctx.coopPending;
    item(l1, 11) = ctx.coopPending;
  }

  if (regime == "0" || regime == "7" || regime == "8" || regime == "9") {
    // A default rate is set only on a new record. A stored rate is lowered to 15 for a new company
    // only when it is 25 or 20.
    if (!existed) item(l1, 7) = rate(newCompany(ctx) ? 15 : 25);
    const Money t = item(l1, 7);
    if (newCompany(ctx) && (t == rate(25) || t == rate(20))) item(l1, 7) = rate(15);
  }
}

Money grossTax(const Items& l1, const LiquidationContext& ctx) {
  const Money base = item(l1, 1);
  const Money band = newCompanyBand(ctx);
  const Decimal t = item(l1, 7).decimal();
  // The band split applies only to size "5" at a rate of 25 or 15.
  const bool banded = ctx.size == "5" && (t == 25 || t == 15);
  // A share of the base taxed at 15 % up to its part of the band and at 20 % beyond it.
  const auto bandTax = [&](Money share) {
    if (base <= band) return share.percent(15);
    // Example: base 400,000, band 300,000 and share 400,000 give a low part of 300,000. That is
    // 45,000 at 15 % plus 20,000 at 20 %, which is 65,000.
    const Money low = share.mulRatio(band.cents(), base.cents());
    return low.percent(15) + (share - low).percent(20);
  };
  const Money shares = item(l1, 4) + item(l1, 5);
  const Money unidentified = item(l1, 6).percent(25);

  if (ctx.regime == "3") {
    const std::string& type = ctx.transparency;
    if (type == "1" || type == "2")
      return (banded ? bandTax(shares) : shares.percent(t)) + unidentified;
    if (type == "3") return item(l1, 5).percent(t);
    if (type == "5") {
      // Item 13 of the shares is taxed at 1 %, and only the shares above it are taxed at the rate.
      const Money atOne = item(l1, 13).percent(1) + unidentified;
      if (shares <= item(l1, 13)) return atOne;
      const Money rest = shares - item(l1, 13);
      return (banded ? bandTax(rest) : rest.percent(t)) + atOne;
    }
    // Type "6" keeps item 8 as entered, and recomputeL1 writes it back.
    if (type == "6") return item(l1, 8);
    return Money();
  }
  if (ctx.regime == "4")
    return Money::of(
        divide(item(l1, 2).decimal() * t + item(l1, 3).decimal() * Decimal(25), Decimal(100), 2));
  return banded ? bandTax(base) : base.percent(t);
}

bool recomputeL1(Items& l1, const LiquidationContext& ctx, int fieldLeft) {
  bool accepted = true;
  Money gross = grossTax(l1, ctx);
  // Only cooperatives may carry a negative gross tax.
  if (!isCooperative(ctx)) gross = std::max(gross, Money());
  item(l1, 8) = gross;
  Money adjusted = gross;

  if (!isCooperative(ctx)) {
    item(l1, 9) = Money();
    for (int n = 14; n <= 19; ++n) item(l1, n) = Money();
  } else {
    Money& requested = item(l1, 9);
    // Item 9 is lowered to the pending amount in item 11 only when it was the field just left.
    if (fieldLeft == 9 && requested > item(l1, 11)) {
      requested = item(l1, 11);
      accepted = false;
    }
    if (adjusted > Money()) {
      adjusted =
          std::max(Money(), adjusted + item(l1, 14) - item(l1, 15) + item(l1, 16) - item(l1, 17));
      Money& offset = item(l1, 12);
      offset = Money();
      if (adjusted > Money()) {
        // Example: an adjusted 1,000 with 1,500 requested offsets 1,000 and leaves 0.
        if (requested > adjusted)
          offset = adjusted;
        else if (requested > Money())
          offset = requested;
      }
      adjusted = std::max(Money(), adjusted - offset);
    }
    adjusted += item(l1, 18) - item(l1, 19);
  }
  item(l1, 20) = adjusted;
  // Item 21 is added after the adjustments, giving the screen's result.
  item(l1, 10) = adjusted + item(l1, 21);
  return accepted;
}

L2Maxima openL2(Items& l2, const DeductionSummary& deduc) {
  L2Maxima maxima;
  const int elements[] = {28, 32, 33, 29, 30, 31};
  for (int i = 0; i < 6; ++i) {
    // Items 9..14 start at the six maxima, which later entries may not exceed.
    maxima.at(i) = element(deduc, elements[i]);
    item(l2, 9 + i) = maxima.at(i);
  }
  return maxima;
}

bool recomputeL2(Items& l2, const L2Maxima& maxima, const LiquidationContext& ctx, int from) {
  bool accepted = true;
  if (from >= 9 && from <= 14 && item(l2, from) > maxima.at(from - 9)) {
    item(l2, from) = maxima.at(from - 9);
    accepted = false;
  }
  const Decimal factor = partnersFactor(ctx.regime, ctx.transparency, ctx.nonResident);
  // Applied amounts of the items before the field left are kept, and the rest is shared out again
  // from that field down.
  Money remaining = item(l2, 1) - sumItems(l2, 21, from + 19);
  for (int j = from; j <= 17; ++j) {
    Money applied;
    if (remaining > Money()) {
      // Example: item 1 of 1,000, a factor of 1, and items 3 and 4 of 600 and 700 apply 600 and
      // then 400.
      const Money share = item(l2, j).mulRate(factor);
      if (share > remaining)
        applied = remaining;
      else if (item(l2, j) > Money())
        applied = share;
    }
    item(l2, j + 20) = applied;
    remaining -= applied;
  }
  // Item 40 is never below 0.
  item(l2, 40) = std::max(Money(), item(l2, 1) - sumItems(l2, 21, 37));
  return accepted;
}

L4Limits openL4(Items& l4, const DeductionSummary& deduc, const LiquidationContext& ctx) {
  prefillDeductions(l4, deduc);
  L4Limits limits;
  // The prefilled items 2..9 are kept as the ceilings for later entries.
  for (int n = 2; n <= 9; ++n) limits.entered.at(n - 2) = item(l4, n);
  limits.limited =
      F_LIMILIQU(l4, deduc, partnersFactor(ctx.regime, ctx.transparency, ctx.nonResident));
  return limits;
}

bool recomputeL4(Items& l4, const L4Limits& limits, int fieldLeft) {
  bool accepted = true;
  // Only fields 3..8 are limited, each to the value it had when the screen opened.
  if (fieldLeft >= 3 && fieldLeft <= 8 && item(l4, fieldLeft) > limits.enteredOf(fieldLeft)) {
    item(l4, fieldLeft) = limits.enteredOf(fieldLeft);
    accepted = false;
  }
  const Money applied = F_APLIDEDU(l4, limits.limited);
  // Item 25 is what remains after items 2 and 9 and the applied deductions, floored at 0.
  item(l4, 25) = std::max(Money(), item(l4, 1) - item(l4, 2) - applied - item(l4, 9));
  return accepted;
}

void recomputeL7(Items& l7, const LiquidationContext& ctx) {
  item(l7, 21) = sumItems(l7, 3, 10) + sumItems(l7, 13, 20);
  // Item 22 is not floored, so it may be negative.
  item(l7, 22) = item(l7, 1) - item(l7, 21);
  // Example: a share of 0.8766 on 1,000 gives the State 876.60 and the foral item 24 123.40.
  item(l7, 23) = item(l7, 22).mulRate(ctx.stateShare);
  item(l7, 24) = ctx.joint ? item(l7, 22) - item(l7, 23) : Money();
}

void recomputeL5(Items& l5, const LiquidationContext& ctx) {
  const auto i = [&l5](int n) { return item(l5, n); };
  item(l5, 3) = i(1).mulRate(ctx.stateShare);
  item(l5, 4) = ctx.joint ? i(1) - i(3) : Money();
  // Each column subtracts its three items and then adds its four, giving results in items 19 and
  // 20.
  item(l5, 11) = i(3) - i(5) - i(6) - i(7);
  item(l5, 12) = ctx.joint ? i(4) - i(8) - i(9) - i(10) : Money();
  item(l5, 19) = i(11) + i(13) + i(14) + i(15) + i(23);
  item(l5, 20) = ctx.joint ? i(12) + i(16) + i(17) + i(18) + i(24) : Money();
}

void dropOtherRegimes(char section, Items& items, const LiquidationContext& ctx) {
  std::vector<int> dropped;
  if (section == '1') {
    if (!isCooperative(ctx))
      dropped.insert(dropped.end(), {2, 3, 9, 11, 12, 14, 15, 16, 17, 18, 19});
    if (ctx.regime != "3") dropped.insert(dropped.end(), {4, 5, 6});
    if (!isTransparency(ctx, "5")) dropped.push_back(13);
  }
  // Assignment replaces the list rather than adding to it. Without joint taxation every foral item
  // of L5 is cleared.
  if (section == '5' && !ctx.joint) dropped = {4, 8, 9, 10, 12, 16, 17, 18, 20, 24};
  if (section == '7' && !ctx.joint) dropped = {24};
  for (const int n : dropped) item(items, n) = Money();
}

int resultItem(char section) {
  switch (section) {
    case '1':
      return 10;
    case '2':
      return 40;
    case '4':
      return 25;
    case '7':
      return 22;
    // Section '5' carries nothing further.
    default:
      return 0;
  }
}

}  // namespace mx::taxcalc
