/*
 * Checks conversion between UTF-8 text and code page 850 bytes, both ways.
 */
#include "platform/cp850.h"

#include <gtest/gtest.h>

using namespace mx::platform;
using namespace mx::platform::literals;

TEST(Cp850, LiteralsConvertAtCompileTimeToPageBytes) {
  constexpr std::string_view s = "¿Sí? ñÑçÇ ░═╔"_cp;
  // One page byte per character, box-drawing ones included.
  EXPECT_EQ(s, std::string_view("\xA8S\xA1?\x20\xA4\xA5\x87\x80\x20\xB0\xCD\xC9", 13));
}

TEST(Cp850, RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(toCp850(toUtf8(all)), all);
}

TEST(Cp850, LettersOutsideThePageBecomeQuestionMarks) {
  EXPECT_EQ(toCp850("a€b"), "a?b");
  // A multibyte sequence cut short at the end also becomes one question mark.
  EXPECT_EQ(toCp850(std::string("x\xC3", 2)), "x?");
}
