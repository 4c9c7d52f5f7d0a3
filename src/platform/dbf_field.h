// The stored form of dBASE III field values: blank-padded text, right-aligned numbers with
// their decimals, "YYYYMMDD" dates and T/F logicals, in both directions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/money.h"

namespace mx::platform {

// Text cut or blank-padded to the width.
std::string encodeText(std::string_view text, int width);
// The one fixed-width number encoder of the program (table fields, numbers inside text
// records, index keys): the value rounded half away from zero to `decimals`, written as
// "-12.50" (a "0" before the point, no sign for zero) and right-aligned in `width`; nothing
// when it does not fit.
std::optional<std::string> encodeNumber(Decimal value, int width, int decimals);
// Not for amounts (they go through Decimal or Money): record and company numbers, counts and
// values other tools put. A double goes through the decimal it was written as.
std::optional<std::string> encodeNumber(double value, int width, int decimals);
// A stored number, exact; blanks and anything unreadable (or beyond 18 digits) read as 0.
Decimal decodeDecimal(std::string_view stored);
// A stored number as an amount: rounded to cents, half away from zero, as decodeDecimal and
// Money::of would give it (blank or unreadable: zero).
Money decodeMoney(std::string_view stored);
// A stored number as the nearest double, for the same non-amount fields; blanks and anything
// unreadable read as 0.
double decodeNumber(std::string_view stored);
// A stored date; blanks and anything unreadable read as the empty date.
Date decodeDate(std::string_view stored);
// A stored logical: T, t, Y or y are true; anything else false.
bool decodeLogical(char stored);
inline char encodeLogical(bool value) {
  return value ? 'T' : 'F';
}

}  // namespace mx::platform
