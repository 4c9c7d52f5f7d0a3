/*
 * Turns numbers and dates into the fixed-width text of their pictures and checks typed characters
 * against text pictures. formatNumber rounds a Decimal to the picture's decimals and splits its
 * text into sign, integer and decimal digits. layoutNumber then fills the layout from right to
 * left. Dates are written and read as "dd-mm-yy". upperCp850 supplies the capitals for "!"
 * positions.
 */
#include "shell/picture.h"

#include <cstdio>

#include "platform/cp850.h"

namespace mx::shell {

NumberPicture numberPicture(std::string_view picture) {
  NumberPicture p;
  p.layout = picture.empty() ? "9999999999.99" : std::string(picture);
  const auto point = p.layout.find('.');
  p.point = point == std::string::npos ? -1 : static_cast<int>(point);
  // Positions left of the point, or in the whole layout when there is none, are integer positions:
  // "99,999.99" gives 5 integer and 2 decimal positions.
  const int end = p.point < 0 ? static_cast<int>(p.layout.size()) : p.point;
  for (int i = 0; i < static_cast<int>(p.layout.size()); ++i) {
    const char c = p.layout[i];
    if (c != '9' && c != '#') continue;
    if (i < end)
      ++p.integerPositions;
    else
      ++p.decimals;
  }
  return p;
}

std::string layoutNumber(const NumberPicture& picture, bool negative,
                         std::string_view integerDigits, std::string_view decimalDigits) {
  std::string out = picture.layout;
  const int end = picture.point < 0 ? static_cast<int>(out.size()) : picture.point;
  std::string digits = integerDigits.empty() ? std::string("0") : std::string(integerDigits);
  int next = static_cast<int>(digits.size()) - 1;
  bool signPending = negative;
  // Digits go in from the last one back, and a separator is kept while digits remain. The first
  // free position left of the digits takes the minus sign and the rest become blanks. For "99,999"
  // with "1234", negative, the result is "-1,234"; with "123" the comma itself becomes the sign.
  for (int i = end - 1; i >= 0; --i) {
    const char c = out[i];
    if (c != '9' && c != '#' && c != ',') continue;
    const bool digitPosition = c != ',';
    if (next >= 0) {
      if (digitPosition) out[i] = digits[next--];
    } else if (signPending) {
      out[i] = '-';
      signPending = false;
    } else {
      out[i] = ' ';
    }
  }
  // Leftover digits or a sign with no free position: "999" given 1234 becomes "***".
  if (next >= 0 || signPending) return std::string(out.size(), '*');
  std::size_t d = 0;
  for (std::size_t i = end + 1; picture.point >= 0 && i < out.size(); ++i) {
    if (out[i] != '9' && out[i] != '#') continue;
    out[i] = d < decimalDigits.size() ? decimalDigits[d] : '0';
    ++d;
  }
  return out;
}

std::string formatNumber(platform::Decimal value, std::string_view picture) {
  const NumberPicture p = numberPicture(picture);
  std::string digits;
  // A value whose rounding overflows shows as asterisks across the whole layout, like one too wide
  // for it.
  try {
    digits = value.rounded(p.decimals).toString();
  } catch (const platform::NumberOverflow&) {
    return std::string(p.layout.size(), '*');
  }
  const bool negative = digits.front() == '-';
  if (negative) digits.erase(0, 1);
  const auto point = digits.find('.');
  std::string integer = digits.substr(0, point);
  const std::string decimals =
      point == std::string::npos ? std::string() : digits.substr(point + 1);
  // Stripping leading zeros makes a zero integer part reach layoutNumber as "": "0.50" gives ""
  // and "50", and layoutNumber then writes "0".
  integer.erase(0, integer.find_first_not_of('0'));
  return layoutNumber(p, negative, integer, decimals);
}

std::string formatDate(platform::Date date) {
  if (date.empty()) return "  -  -  ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", date.day() % 100, date.month() % 100,
                date.year() % 100);
  return buf;
}

std::optional<platform::Date> parseDate(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  // Text made only of blanks and dashes, such as "  -  -  ", gives the empty date.
  if (text.find_first_not_of(" -") == std::string_view::npos) return platform::Date();
  int part[3];
  for (int i = 0; i < 3; ++i) {
    const char hi = text[i * 3], lo = text[i * 3 + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
    part[i] = (hi - '0') * 10 + (lo - '0');
  }
  // Years below 30 go to the 2000s: "05-03-29" is 2029, "05-03-30" is 1930.
  const int year = part[2] < 30 ? 2000 + part[2] : 1900 + part[2];
  if (!platform::Date::valid(year, part[1], part[0])) return std::nullopt;
  return platform::Date::fromYmd(year, part[1], part[0]);
}

unsigned char upperCp850(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  const char32_t cp = platform::cp850ToUnicode(c);
  // Latin-1 small letters à..þ (but not ÷) have their capital 0x20 below.
  if (cp < 0xE0 || cp > 0xFE || cp == 0xF7) return c;
  const auto upper = platform::unicodeToCp850(cp - 0x20);
  return upper ? *upper : c;
}

std::optional<char> acceptText(char position, unsigned char typed) {
  const bool digit = typed >= '0' && typed <= '9';
  switch (position) {
    case '9':
      if (!digit) return std::nullopt;
      break;
    case '#':
      if (!digit && typed != ' ' && typed != '+' && typed != '-') return std::nullopt;
      break;
    case '!':
      return static_cast<char>(upperCp850(typed));
    default:
      break;
  }
  return static_cast<char>(typed);
}

}  // namespace mx::shell
