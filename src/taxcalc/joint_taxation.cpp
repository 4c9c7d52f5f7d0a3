/*
 * Converts the "TR" record to and from working items and derives the joint-taxation percentages.
 * F_CONJU fills items 3, 8 and 9..13 from the volumes in items 1, 2 and 4..7. jointVolumeProblem
 * vets those volumes. stateShare turns the stored State percentage into the factor that the
 * liquidation multiplies by.
 */
#include "taxcalc/joint_taxation.h"

#include <algorithm>

#include "platform/cp850.h"

namespace mx::taxcalc {

using namespace platform::literals;
using platform::Decimal;
using platform::Money;

namespace {

constexpr Money kWhole = 100_eur;

// A percentage held as an amount with two decimals (12.34) from the stored hundredths
// (1234) and back.
Money percentFromSlot(Money slot) {
  // A stored 1234.00 divided by 100 to two decimals gives 12.34. percentToSlot takes the 1234
  // cents of 12.34, multiplies them by 100, and gives back 1234.00.
  return Money::of(divide(slot.decimal(), Decimal(100), 2));
}
Money percentToSlot(Money percent) {
  return Money::fromCents(percent.cents() * 100);
}

// Item j (4..7) over the volume, as a percent to the hundredth.
Money foralPercent(Money volume, Money total) {
  // With a volume of 0 every foral percentage is 0, and no division is attempted.
  if (total.isZero()) return Money();
  return Money::of(divide(volume.decimal() * Decimal(100), total.decimal(), 2));
}

}  // namespace

JointItems jointFromRecord(const Items& record) {
  JointItems items{};
  for (int n = 1; n <= 8; ++n) item(items, n) = item(record, n);
  for (int n = 9; n <= 13; ++n) item(items, n) = percentFromSlot(item(record, n));
  return items;
}

Items jointToRecord(const JointItems& items) {
  Items record{};
  for (int n = 1; n <= 8; ++n) item(record, n) = item(items, n);
  for (int n = 9; n <= 13; ++n) item(record, n) = percentToSlot(item(items, n));
  return record;
}

void F_CONJU(JointItems& items) {
  const Money total = item(items, 1) - item(items, 2);
  item(items, 3) = total;
  for (int j = 4; j <= 7; ++j) item(items, j + 5) = foralPercent(item(items, j), total);
  item(items, 8) = total - sumItems(items, 4, 7);
  if (total.isZero()) {
    item(items, 13) = kWhole;
    return;
  }
  // Example: volumes 1, 1, 1 and 0 out of a total of 3 give 33.33 each, and item 8 is 0. That
  // would leave the State 0.01 with no volume. The loop picks item 6 as the last of the equal
  // largest, so item 11 becomes 33.34 and item 13 becomes 0.
  Money state = kWhole - sumItems(items, 9, 12);
  if (!state.isZero() && (item(items, 8).isZero() || state.negative())) {
    // The foral territory of largest volume (the last of equals) takes the State's rounding.
    int largest = 4;
    for (int j = 5; j <= 7; ++j)
      if (item(items, j) >= item(items, largest)) largest = j;
    item(items, largest + 5) += state;
    state = Money();
  }
  item(items, 13) = state;
}

std::optional<std::string_view> jointVolumeProblem(const JointItems& items) {
  const Money total = item(items, 1) - item(items, 2);
  // Only the first problem found is reported, in this order: negative total, negative territory,
  // foral volume with no total, foral volume above the total.
  if (total.negative()) return "¡ EL VOLUMEN DE OPERACIONES NO PUEDE SER NEGATIVO !"_cp;
  for (int j = 4; j <= 7; ++j)
    if (item(items, j).negative())
      return "¡ EL VOLUMEN DE UN TERRITORIO NO PUEDE SER NEGATIVO !"_cp;
  const Money foral = sumItems(items, 4, 7);
  if (total.isZero() && !foral.isZero())
    return "¡ VOLUMEN DE OPERACIONES NULO: NO PUEDE HABER VOLUMEN FORAL !"_cp;
  if (foral > total) return "¡ EL VOLUMEN FORAL SUPERA EL VOLUMEN DE OPERACIONES !"_cp;
  return std::nullopt;
}

Decimal stateShare(bool joint, const std::optional<Items>& tr) {
  if (!joint || !tr) return 1;
  // A stored 1234 (12.34 %) gives a factor of 0.1234.
  return divide(item(*tr, 13).decimal(), Decimal(10'000), 4);
}

}  // namespace mx::taxcalc
