// The stored form of dBASE III field values: blank-padded text, right-aligned numbers with
// their decimals, "YYYYMMDD" dates and T/F logicals, in both directions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"

namespace mx::platform {

// Text cut or blank-padded to the width.
std::string encodeText(std::string_view text, int width);
// The number rounded half away from zero to `decimals`, right-aligned in `width`; nothing when
// it does not fit.
std::optional<std::string> encodeNumber(double value, int width, int decimals);
// A stored number; blanks and anything unreadable read as 0.
double decodeNumber(std::string_view stored);
// A stored date; blanks and anything unreadable read as the empty date.
Date decodeDate(std::string_view stored);
// A stored logical: T, t, Y or y are true; anything else false.
bool decodeLogical(char stored);
inline char encodeLogical(bool value) {
  return value ? 'T' : 'F';
}

}  // namespace mx::platform
