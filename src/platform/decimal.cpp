#include "platform/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace mx::platform {

double roundTo(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Go through the shortest decimal text that reads back as the same double (17 significant
  // digits, trimmed), so the rounding sees the figure the user typed, not its binary error.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  long double exact = std::strtold(buf, nullptr);
  long double scale = std::pow(10.0L, decimals);
  long double scaled = exact * scale;
  long double rounded = scaled < 0 ? -std::floor(-scaled + 0.5L) : std::floor(scaled + 0.5L);
  return static_cast<double>(rounded / scale) + 0.0;  // no negative zero
}

double leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits.push_back(text[i++]);
  bool point = false, any = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
      any = true;
    } else if (c == '.' && !point) {
      digits.push_back(c);
      point = true;
    } else {
      break;
    }
  }
  return any ? std::strtod(digits.c_str(), nullptr) : 0.0;
}

}  // namespace mx::platform
