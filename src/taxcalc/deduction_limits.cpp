#include "taxcalc/deduction_limits.h"

#include <algorithm>

namespace mx::taxcalc {

using platform::Decimal;
using platform::Money;
using platform::Wide;

bool exceedsPercent(Money amount, Money q, int percent) {
  return Wide(amount.cents()) * 100 > Wide(q.cents()) * percent;
}

Money percentOf(Money q, int percent) {
  return q.percent(percent);
}

Money capAt(Money amount, Money q, int percent) {
  return exceedsPercent(amount, q, percent) ? percentOf(q, percent) : amount;
}

Decimal partnersFactor(std::string_view regime, std::string_view transparency,
                       Decimal nonResident) {
  if (regime != "3" || transparency != "3") return 1;
  // A percentage outside 0..100 (a partner list that does not add up) counts as its bound,
  // so that no group takes more than its pending amount.
  return std::clamp(divide(nonResident, Decimal(100), 2), Decimal(0), Decimal(1));
}

void prefillDeductions(Items& l4, const DeductionSummary& deduc) {
  const auto e = [&deduc](int k) { return element(deduc, k); };
  item(l4, 3) = e(1) + e(2);
  item(l4, 4) = e(8);
  item(l4, 5) = e(24);
  item(l4, 6) = e(5);
  item(l4, 7) = e(3) + e(6);
  Money d4;
  for (int k = 11; k <= 18; ++k) d4 += e(k);
  item(l4, 8) = d4;
}

LimitedMaxima F_LIMILIQU(const Items& l4, const DeductionSummary& deduc, Decimal factor) {
  const Money q = item(l4, 1);
  const auto e = [&deduc](int k) { return element(deduc, k); };
  const auto partners = [&](int k) { return e(k).mulRate(factor); };
  LimitedMaxima m;

  m.of(3) = capAt(capAt(e(1), q, 15) + e(2), q, 25);
  m.of(6) = partners(5);
  const int joint = exceedsPercent(partners(7), q, 10) ? 50 : 25;
  m.of(7) = capAt(capAt(partners(3), q, joint) + partners(6), q, joint);
  m.of(4) = e(8);
  m.of(5) = item(l4, 5);

  Money ownLimits;
  for (int k = 11; k <= 16; ++k) ownLimits += capAt(e(k), q, 50);
  const int d4rate = exceedsPercent(partners(10), q, 10) ? 90 : 60;
  m.of(8) = capAt(ownLimits, q, 50) + capAt(partners(17), q, d4rate) +
            capAt(partners(18), q, d4rate == 90 ? 100 : 70);

  m.of(9) = item(l4, 9);
  return m;
}

Money F_APLIDEDU(Items& l4, const LimitedMaxima& maxima) {
  Money available = std::max(Money(), item(l4, 1) - item(l4, 2) - item(l4, 9));
  for (int n = 13; n <= 19; ++n)
    item(l4, n) = std::max(Money(), std::min(maxima.of(n - 10), item(l4, n - 10)));
  for (const int n : {13, 18, 17, 15, 14, 16}) {
    Money& applied = item(l4, n);
    if (available > applied) {
      available -= applied;
    } else {
      applied = available;
      available = Money();
    }
  }
  Money total;
  for (int n = 13; n <= 18; ++n) total += item(l4, n);
  return total;
}

namespace {

// A run of amounts under a cumulative cap of `percent` % of q, each placed amount also cut to
// the budget (when there is one) and taken from it.
class CappedRun {
 public:
  CappedRun(Money q, int percent, Money* budget, Money placed = {})
      : q_(q), percent_(percent), budget_(budget), placed_(placed) {}

  Money place(Money amount) {
    Money p;
    if (amount > Money()) {
      p = exceedsPercent(amount + placed_, q_, percent_)
              ? std::max(Money(), percentOf(q_, percent_) - placed_)
              : amount;
    }
    p = fromBudget(budget_, p);
    placed_ += p;
    return p;
  }
  Money placed() const { return placed_; }

  // The amount cut to the budget and taken from it; without a budget, the amount.
  static Money fromBudget(Money* budget, Money amount) {
    if (!budget) return amount;
    const Money p = std::min(amount, std::max(Money(), *budget));
    *budget -= p;
    return p;
  }

 private:
  Money q_;
  int percent_;
  Money* budget_;
  Money placed_;
};

// An amount capped on its own at `percent` % of q (0 when not positive), cut to the budget.
Money placeCapped(Money amount, Money q, int percent, Money& budget) {
  const Money p = amount > Money() ? capAt(amount, q, percent) : Money();
  return CappedRun::fromBudget(&budget, p);
}

}  // namespace

void F_CALCUDED(const Items& l4, const DeductionSummary& deduc, DeductionRecords& records) {
  const Money q = item(l4, 1);
  const Items zeros{};
  const auto read = [&zeros](const std::optional<Items>& r) -> const Items& {
    return r ? *r : zeros;
  };
  Items d1 = read(records.D1), d2 = read(records.D2), d3 = read(records.D3), d4 = read(records.D4);
  Money budget13 = item(l4, 13), budget14 = item(l4, 14), budget15 = item(l4, 15),
        budget17 = item(l4, 17), budget18 = item(l4, 18);

  // D1, first group: item 1 on its own 15 %, then items 2..8 within 35 % of the whole run.
  const Money first = placeCapped(item(d1, 1), q, 15, budget13);
  item(d1, 35) = first;
  CappedRun d1run(q, 35, &budget13, first);
  for (int k = 2; k <= 8; ++k) d1run.place(item(d1, k));
  item(d1, 36) = d1run.placed();

  // D1 items 9..34 and D2 items 1..51: one run at 50 % or 25 %.
  const int joint = exceedsPercent(element(deduc, 7), q, 10) ? 50 : 25;
  CappedRun jointRun(q, joint, &budget17);
  for (int k = 9; k <= 34; ++k) jointRun.place(item(d1, k));
  item(d1, 37) = jointRun.placed();
  for (int k = 1; k <= 51; ++k) jointRun.place(item(d2, k));
  item(d2, 52) = jointRun.placed();

  // D3: each deduction as it stands, within its group's budget.
  for (int k = 1; k <= 12; ++k)
    item(d3, k + 30) = CappedRun::fromBudget(&budget14, std::max(Money(), item(d3, k)));
  for (int k = 14; k <= 27; ++k)
    item(d3, k + 30) = CappedRun::fromBudget(&budget15, std::max(Money(), item(d3, k)));

  // D4: items 1..7 each within 50 %, then together within 60 % (the budget is not given
  // back); items 8..22 in a run of their own.
  for (int k = 1; k <= 7; ++k) item(d4, k + 24) = placeCapped(item(d4, k), q, 50, budget18);
  CappedRun together(q, 60, nullptr);
  for (int k = 1; k <= 7; ++k) item(d4, k + 24) = together.place(item(d4, k + 24));
  CappedRun rest(q, exceedsPercent(element(deduc, 10), q, 10) ? 90 : 60, &budget18);
  for (int k = 8; k <= 22; ++k) rest.place(item(d4, k));
  item(d4, 32) = rest.placed();

  if (records.D1) records.D1 = d1;
  if (records.D2) records.D2 = d2;
  if (records.D3) records.D3 = d3;
  if (records.D4) records.D4 = d4;
}

}  // namespace mx::taxcalc
