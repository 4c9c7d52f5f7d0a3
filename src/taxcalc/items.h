// Item n of a computation screen is slot n of its section record: the one accessor every
// screen's arithmetic reads and writes its items with.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/money.h"

namespace mx::taxcalc {

template <std::size_t N>
constexpr platform::Money& item(std::array<platform::Money, N>& items, int n) {
  return items.at(static_cast<std::size_t>(n - 1));
}
template <std::size_t N>
constexpr platform::Money item(const std::array<platform::Money, N>& items, int n) {
  return items.at(static_cast<std::size_t>(n - 1));
}
inline platform::Money item(std::span<const platform::Money> items, int n) {
  return items[static_cast<std::size_t>(n - 1)];
}

// The sum of items `from` to `to`.
inline platform::Money sumItems(std::span<const platform::Money> items, int from, int to) {
  platform::Money total;
  for (int n = from; n <= to; ++n) total += item(items, n);
  return total;
}

}  // namespace mx::taxcalc
