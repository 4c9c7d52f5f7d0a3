/*
 * Converts whole strings between UTF-8 and code page 850 one character at a time, using the
 * header's table helpers.
 */
#include "platform/cp850.h"

namespace mx::platform {

std::string toCp850(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // decodeUtf8 moves pos past one sequence. A malformed sequence gives U+FFFD, which the page
    // lacks, so it is written as '?'.
    auto byte = unicodeToCp850(decodeUtf8(utf8, pos));
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

std::string toUtf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size() * 2);
  for (char c : cp850) {
    char32_t cp = cp850ToUnicode(static_cast<unsigned char>(c));
    // Every code point of the page is below 0x10000, so one to three bytes suffice; U+00F1, for
    // example, becomes 0xC3 0xB1.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace mx::platform
