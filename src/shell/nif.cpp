/*
 * Reads the leading digits of a NIF, picks its control letter by the number modulo 23 and rewrites
 * the field in its complete form.
 */
#include "shell/nif.h"

#include <cstdint>

namespace mx::shell {

bool F_NIF(std::string& nif) {
  std::size_t pos = nif.find_first_not_of(' ');
  if (pos == std::string::npos) return true;
  std::int64_t number = 0;
  int digits = 0;
  // Only the first ten digits are accumulated, so the 64-bit number cannot overflow.
  for (; pos < nif.size() && nif[pos] >= '0' && nif[pos] <= '9'; ++pos, ++digits)
    if (digits < 10) number = number * 10 + (nif[pos] - '0');
  if (number == 0) return true;
  if (number > 999'999'999) return false;
  static constexpr char kLetters[] = "TRWAGMYFPDXBNJZSQVHLCKE";
  const char letter = kLetters[number % 23];
  const auto last = nif.find_last_not_of(' ');
  const bool complete = nif[last] == letter;
  std::string digitsText = std::to_string(number);
  // Typed as 12345678, the remainder 14 picks Z, and the field becomes a blank, then 12345678,
  // then Z.
  nif = std::string(9 - digitsText.size(), ' ') + digitsText + letter;
  return complete;
}

}  // namespace mx::shell
