// Pictures of input fields: how numbers and dates are shown, how typed dates are read (two-digit
// years in the century window starting at 1930) and which characters a text position takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/money.h"

namespace mx::shell {

// A number picture: "9" (or "#") digit positions, "," thousands separators shown only when
// digits stand to their left, "." the decimal point.
struct NumberPicture {
  std::string layout;
  int integerPositions = 0;  // digit positions before the point
  int decimals = 0;
  int point = -1;  // offset of the point in the layout, -1 without decimals
};

// The picture of a number field; an empty picture is the natural form (ten integer digits and
// two decimals).
NumberPicture numberPicture(std::string_view picture);
// Lays out a sign and digits: `integerDigits` without leading zeros ("" for zero),
// `decimalDigits` at most `decimals` long (padded with zeros). A value that does not fit
// fills the field with "*".
std::string layoutNumber(const NumberPicture& picture, bool negative,
                         std::string_view integerDigits, std::string_view decimalDigits);
// A number as the picture shows it, rounded half away from zero to the picture's decimals.
std::string formatNumber(platform::Decimal value, std::string_view picture);
inline std::string formatNumber(platform::Money value, std::string_view picture) {
  return formatNumber(value.decimal(), picture);
}

// "dd-mm-yy"; the empty date is "  -  -  ".
std::string formatDate(platform::Date date);
// Reads "dd-mm-yy": blanks give the empty date; years 30 to 99 are 1930 to 1999, 00 to 29 are
// 2000 to 2029. Nothing when the text is not a possible date.
std::optional<platform::Date> parseDate(std::string_view text);

// Upper case in code page 850, accented and Spanish letters included.
unsigned char upperCp850(unsigned char c);
// Whether a text position of the picture takes the character, and the character it stores:
// "9" digits; "#" digits, blank, "+" and "-"; "!" anything, in upper case; others anything.
std::optional<char> acceptText(char position, unsigned char typed);

}  // namespace mx::shell
