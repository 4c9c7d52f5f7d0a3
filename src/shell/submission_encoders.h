// The field encoders of the tax agency's fixed-width files: amounts in cents, whole numbers,
// cleaned texts, dates, zeros and blanks. Each gives exactly `width` characters, or nothing when
// the value does not fit: a figure is never cut into another one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/money.h"

namespace mx::shell {

// The width of an amount field.
inline constexpr int kAmountWidth = 17;

// The text cleaning of the submission file: letters a to z in upper case, trimmed; capitals,
// digits, ':', ';', blank, '&', '\'', ',', '-', '.', '_' stay; ñ and Ñ become byte 209, Ç and ç
// byte 199; every other character becomes a blank. Code page 850 in.
std::string F_ALFANUM(std::string_view text);

// The amount in cents, right-aligned with leading "0"; a negative one is "N" and width - 1
// digits. Nothing when the digits do not fit.
std::optional<std::string> encodeAmount(platform::Money value, int width = kAmountWidth);
// A decimal amount is first rounded once to the cent.
std::optional<std::string> encodeAmount(platform::Decimal value, int width = kAmountWidth);

// The factor a number field applies before it is written.
enum class Scale { One = 1, Hundred = 100, TenThousand = 10000 };

// The value times the scale, rounded once to a whole number (halves away from zero), right-
// aligned with leading "0"; a negative one is "N" and width - 1 digits. Nothing when it does not
// fit.
std::optional<std::string> encodeNumber(platform::Decimal value, int width,
                                        Scale scale = Scale::One);

// Trimmed, cleaned, trimmed again, left-aligned and blank-padded, cut to the width when longer.
std::string encodeText(std::string_view text, int width);

// A text trimmed and padded on the left with "0" (a tax number, an account). Nothing when the
// trimmed text is wider than the field.
std::optional<std::string> encodeZeroPadded(std::string_view text, int width);

enum class DateOrder { YearMonthDay, DayMonthYear };  // "yyyymmdd" (8) or "ddmmyy" (6)

// The date's digits in the order given; an empty date is 8 or 6 times `emptyFill`.
std::string encodeDate(platform::Date date, DateOrder order, char emptyFill = ' ');

inline std::string zeros(int width) {
  return std::string(static_cast<std::size_t>(width), '0');
}
inline std::string blanks(int width) {
  return std::string(static_cast<std::size_t>(width), ' ');
}

}  // namespace mx::shell
