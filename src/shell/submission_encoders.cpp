/*
 * Turns values into the fixed-width fields of the submission file. Amounts and scaled numbers both
 * end in signedDigits, which pads the digits with zeros or gives nothing when they do not fit. A
 * NumberOverflow thrown while converting is caught and becomes that same nothing. Texts pass
 * through F_ALFANUM and are padded with blanks.
 */
#include "shell/submission_encoders.h"

#include <cstdint>
#include <cstdio>

namespace mx::shell {

namespace {

constexpr unsigned char kEnye = 209;     // Ñ in the submission file
constexpr unsigned char kCedilla = 199;  // Ç in the submission file

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The range '0' to ';' takes the digits together with ':' and ';'. Lower-case letters are raised
// before this test, so only capitals pass it.
bool keeps(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= ';') || c == ' ' || c == '&' || c == '\'' ||
         c == ',' || c == '-' || c == '.' || c == '_';
}

// The digits of a whole number, "N" first when negative, right-aligned with "0" to the width.
std::optional<std::string> signedDigits(std::int64_t whole, int width) {
  // A zero or negative width gives nothing.
  if (width < 1) return std::nullopt;
  const bool negative = whole < 0;
  // The magnitude as unsigned: the most negative value has no positive int64.
  const std::uint64_t magnitude =
      negative ? std::uint64_t(0) - static_cast<std::uint64_t>(whole) : std::uint64_t(whole);
  std::string digits = std::to_string(magnitude);
  // Example: -1234 cents at width 17 leaves room for 16 digits, giving "N" then 0000000000001234.
  // At width 1, a negative value leaves room 0 and gives nothing.
  const std::size_t room = static_cast<std::size_t>(width) - (negative ? 1 : 0);
  if (digits.size() > room) return std::nullopt;
  digits.insert(0, room - digits.size(), '0');
  if (negative) digits.insert(0, 1, 'N');
  return digits;
}

}  // namespace

std::string F_ALFANUM(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : trimmed(text)) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    // Bytes 164/165 and 128/135 are the input bytes the header maps to 209 and 199. Any other byte
    // becomes a blank, so there is always one output byte per input byte.
    if (keeps(c))
      out += static_cast<char>(c);
    else if (c == 164 || c == 165)
      out += static_cast<char>(kEnye);
    else if (c == 128 || c == 135)
      out += static_cast<char>(kCedilla);
    else
      out += ' ';
  }
  return out;
}

std::optional<std::string> encodeAmount(platform::Money value, int width) {
  return signedDigits(value.cents(), width);
}

std::optional<std::string> encodeAmount(platform::Decimal value, int width) {
  try {
    return encodeAmount(platform::Money::of(value), width);
  } catch (const platform::NumberOverflow&) {
    return std::nullopt;
  }
}

std::optional<std::string> encodeNumber(platform::Decimal value, int width, Scale scale) {
  try {
    // Example: 12.345 at Scale::Hundred is 1234.5 before toInteger makes it whole. A
    // NumberOverflow from the product or the conversion gives nothing.
    const platform::Decimal scaled = value * platform::Decimal(static_cast<int>(scale));
    return signedDigits(scaled.toInteger(), width);
  } catch (const platform::NumberOverflow&) {
    return std::nullopt;
  }
}

std::string encodeText(std::string_view text, int width) {
  // F_ALFANUM can put blanks at either end where it replaced characters, so the text is trimmed
  // again before it is padded or cut to the width.
  std::string out(trimmed(F_ALFANUM(text)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::optional<std::string> encodeZeroPadded(std::string_view text, int width) {
  const std::string_view core = trimmed(text);
  if (core.size() > static_cast<std::size_t>(width)) return std::nullopt;
  std::string out(static_cast<std::size_t>(width) - core.size(), '0');
  out += core;
  return out;
}

std::string encodeDate(platform::Date date, DateOrder order, char emptyFill) {
  const int width = order == DateOrder::YearMonthDay ? 8 : 6;
  if (date.empty()) return std::string(static_cast<std::size_t>(width), emptyFill);
  char buf[16];
  // The modulo keeps the year within the field's four or two digits.
  if (order == DateOrder::YearMonthDay)
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year() % 10000, date.month(), date.day());
  else
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", date.day(), date.month(), date.year() % 100);
  return buf;
}

}  // namespace mx::shell
