#include "platform/dbf_field.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace mx::platform {

std::string encodeText(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::optional<std::string> encodeNumber(Decimal value, int width, int decimals) {
  if (decimals < 0 || decimals > Decimal::kMaxScale) return std::nullopt;
  std::string text;
  try {
    text = value.rounded(decimals).toString();
  } catch (const NumberOverflow&) {
    return std::nullopt;
  }
  if (static_cast<int>(text.size()) > width) return std::nullopt;
  text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::optional<std::string> encodeNumber(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  // Whole numbers (record and company numbers, numeric keys) are exact in an int64 and need
  // no text round trip.
  if (std::abs(value) < 1e15 && value == std::trunc(value))
    return encodeNumber(Decimal(static_cast<std::int64_t>(value)), width, decimals);
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return std::nullopt;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  // Places beyond the 18th are dropped: no field has that many decimals.
  if (const auto point = text.find('.'); point != std::string_view::npos)
    text = text.substr(0, std::min(text.size(), point + 1 + Decimal::kMaxScale));
  const auto exact = Decimal::parse(text);
  if (!exact) return std::nullopt;
  return encodeNumber(*exact, width, decimals);
}

Decimal decodeDecimal(std::string_view stored) {
  return Decimal::parse(stored).value_or(Decimal());
}

Money decodeMoney(std::string_view stored) {
  // Amounts as they are nearly always stored: blanks, an optional minus, at most 15 digits
  // and at most two decimals, read straight into cents. Anything else takes the general way.
  std::size_t i = 0;
  while (i < stored.size() && stored[i] == ' ') ++i;
  const bool negative = i < stored.size() && stored[i] == '-';
  if (negative) ++i;
  std::int64_t cents = 0;
  int digits = 0, decimals = -1;
  for (; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 15 || decimals == 2) return Money::of(decodeDecimal(stored));
      cents = cents * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return Money::of(decodeDecimal(stored));
    }
  }
  if (digits == 0) return Money::of(decodeDecimal(stored));
  for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d) cents *= 10;
  return Money::fromCents(negative ? -cents : cents);
}

namespace {
// Short numbers, as nearly all stored ones are: their digits read as a whole number and divided
// by a power of ten. Both are exact in a double (at most 15 digits), so the one rounded
// division gives the same value as the general reading. Nothing when the text is not that.
std::optional<double> shortNumber(std::string_view text) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::int64_t whole = 0;
  int digits = 0, decimals = -1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + (c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || digits > 15) return std::nullopt;
  const double value = static_cast<double>(whole) / kPowers[std::max(decimals, 0)];
  return negative ? -value : value;
}
}  // namespace

double decodeNumber(std::string_view stored) {
  const auto first = stored.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  const auto last = stored.find_last_not_of(' ');
  std::string_view text = stored.substr(first, last - first + 1);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (const auto value = shortNumber(text)) return *value;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

Date decodeDate(std::string_view stored) {
  return Date::fromDbf(stored).value_or(Date());
}

bool decodeLogical(char stored) {
  return stored == 'T' || stored == 't' || stored == 'Y' || stored == 'y';
}

}  // namespace mx::platform
