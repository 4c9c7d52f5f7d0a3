// Code page 850 text: the one encoding of every table, screen and file of the program.
// UTF-8 literals in the source become code-page-850 bytes at compile time through `_cp`.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mx::platform {

// Unicode code points of the bytes 0x80..0xFF of code page 850.
inline constexpr std::array<char32_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The Unicode character drawn for a code-page-850 byte (control bytes map to themselves).
constexpr char32_t cp850ToUnicode(unsigned char byte) {
  return byte < 0x80 ? char32_t(byte) : kCp850High[byte - 0x80];
}

// The code-page-850 byte of a Unicode character, or nothing when the page has no such letter.
constexpr std::optional<unsigned char> unicodeToCp850(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kCp850High.size(); ++i)
    if (kCp850High[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 sequence at `pos`, advancing it; malformed bytes decode as U+FFFD.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
  }
  return cp;
}

// UTF-8 to code page 850; a character the page lacks becomes '?'.
std::string toCp850(std::string_view utf8);
// Code page 850 to UTF-8.
std::string toUtf8(std::string_view cp850);

namespace detail {
template <std::size_t N>
struct Utf8Literal {
  char utf8[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) utf8[i] = s[i];
  }
};

template <std::size_t N>
struct Cp850Buffer {
  char bytes[N]{};
  std::size_t size = 0;
};

template <Utf8Literal S>
consteval auto convertLiteral() {
  Cp850Buffer<sizeof(S.utf8)> out;
  std::string_view in(S.utf8, sizeof(S.utf8) - 1);
  std::size_t pos = 0;
  while (pos < in.size()) {
    auto byte = unicodeToCp850(decodeUtf8(in, pos));
    if (!byte) throw "character missing from code page 850";  // stops compilation
    out.bytes[out.size++] = static_cast<char>(*byte);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kConverted = convertLiteral<S>();
}  // namespace detail

namespace literals {
// "¿ OPCION ?"_cp is the code-page-850 text of a UTF-8 literal, converted at compile time.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {detail::kConverted<S>.bytes, detail::kConverted<S>.size};
}
}  // namespace literals

}  // namespace mx::platform
