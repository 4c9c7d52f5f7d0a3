// The pure parts of the terminal back end: key decoding and colour mapping.
#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <set>

#include "platform/console.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_keys.h"

using namespace mx::platform;

TEST(TerminalKeys, EveryKeyTheProgramUsesIsDecoded) {
  struct Case {
    const char* what;
    bool functionKey;
    std::uint32_t code;
    std::optional<int> key;
  };
  const Case cases[] = {
      {"Enter (CR, nonl)", false, '\r', key::kEnter},
      {"Enter (LF)", false, '\n', key::kEnter},
      {"keypad Enter", true, KEY_ENTER, key::kEnter},
      {"Esc", false, 27, key::kEsc},
      {"Backspace DEL", false, 127, key::kBackspace},
      {"Backspace ^H", false, 8, key::kBackspace},
      {"Backspace key", true, KEY_BACKSPACE, key::kBackspace},
      {"Up", true, KEY_UP, key::kUp},
      {"Down", true, KEY_DOWN, key::kDown},
      {"Left", true, KEY_LEFT, key::kLeft},
      {"Right", true, KEY_RIGHT, key::kRight},
      {"PgUp", true, KEY_PPAGE, key::kPgUp},
      {"PgDn", true, KEY_NPAGE, key::kPgDn},
      {"Home", true, KEY_HOME, key::kHome},
      {"End", true, KEY_END, key::kEnd},
      {"Home as Find", true, KEY_FIND, key::kHome},
      {"End as Select", true, KEY_SELECT, key::kEnd},
      {"Ins", true, KEY_IC, key::kIns},
      {"Del", true, KEY_DC, key::kDel},
      {"digit", false, '7', '7'},
      {"plus", false, '+', '+'},
      {"blank", false, ' ', ' '},
      {"ñ", false, 0xF1, 0xA4},
      {"Ñ", false, 0xD1, 0xA5},
      {"ç", false, 0xE7, 0x87},
      {"Ç", false, 0xC7, 0x80},
      {"á", false, 0xE1, 0xA0},
      {"é", false, 0xE9, 0x82},
      {"í", false, 0xED, 0xA1},
      {"ó", false, 0xF3, 0xA2},
      {"ú", false, 0xFA, 0xA3},
      {"ü", false, 0xFC, 0x81},
      {"º", false, 0xBA, 0xA7},
      {"euro sign: not in the page", false, 0x20AC, std::nullopt},
      {"CJK letter", false, 0x4E2D, std::nullopt},
      {"^A", false, 1, std::nullopt},
      {"C1 control", false, 0x85, std::nullopt},
      {"F1", true, static_cast<std::uint32_t>(KEY_F(1)), std::nullopt},
      {"mouse", true, KEY_MOUSE, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeTerminalKey(c.functionKey, c.code), c.key) << c.what;
}

TEST(TerminalColors, PcColoursMapToCursesColoursOnEightAndSixteenColourTerminals) {
  struct Case {
    const char* what;
    std::uint8_t attr;
    int colors;
    TerminalColor expected;
  };
  const Case cases[] = {
      {"N/W on 8", color::attr(color::kBlack, color::kWhite), 8, {COLOR_BLACK, COLOR_WHITE}},
      {"B/W on 8", color::attr(color::kBlue, color::kWhite), 8, {COLOR_BLUE, COLOR_WHITE}},
      {"R/W on 8", color::attr(color::kRed, color::kWhite), 8, {COLOR_RED, COLOR_WHITE}},
      {"W/R on 8", color::attr(color::kWhite, color::kRed), 8, {COLOR_WHITE, COLOR_RED}},
      {"brown is yellow", color::attr(color::kBrown, color::kCyan), 8, {COLOR_YELLOW, COLOR_CYAN}},
      {"GR+/B+ on 8: bold, plain blue",
       color::attr(14, 9),
       8,
       {COLOR_YELLOW, COLOR_BLUE, true, false}},
      {"GR+/B+ on 16: bright colours", color::attr(14, 9), 16, {COLOR_YELLOW + 8, COLOR_BLUE + 8}},
      {"GR+/B+ on 256", color::attr(14, 9), 256, {COLOR_YELLOW + 8, COLOR_BLUE + 8}},
      {"mono N/W reversed", color::attr(color::kBlack, color::kWhite), 0, {7, 0, false, true}},
      {"mono W/N plain", color::kMonochrome, 0, {7, 0, false, false}},
      {"mono W+/N bold", color::attr(15, 0), 0, {7, 0, true, false}},
  };
  for (const auto& c : cases) {
    const TerminalColor got = terminalColor(c.attr, c.colors);
    EXPECT_EQ(got.fg, c.expected.fg) << c.what;
    EXPECT_EQ(got.bg, c.expected.bg) << c.what;
    EXPECT_EQ(got.bold, c.expected.bold) << c.what;
    EXPECT_EQ(got.reverse, c.expected.reverse) << c.what;
  }
}

TEST(TerminalColors, SixtyFourPairsHoldEveryCombinationOfEightColours) {
  ColorPairs pairs(64);
  std::set<short> numbers;
  for (short fg = 0; fg < 8; ++fg)
    for (short bg = 0; bg < 8; ++bg) {
      const auto p = pairs.pairFor(fg, bg);
      if (fg == COLOR_WHITE && bg == COLOR_BLACK) {
        EXPECT_EQ(p.number, 0);
        continue;
      }
      EXPECT_TRUE(p.fresh);
      EXPECT_GT(p.number, 0);
      EXPECT_LT(p.number, 64);
      numbers.insert(p.number);
    }
  EXPECT_EQ(numbers.size(), 63u);
  const auto again = pairs.pairFor(COLOR_BLUE, COLOR_WHITE);
  EXPECT_FALSE(again.fresh);
  EXPECT_NE(again.number, 0);
}

TEST(TerminalColors, PairsThatRunOutFallBackToTheDefaultPair) {
  ColorPairs pairs(3);
  EXPECT_EQ(pairs.pairFor(COLOR_BLACK, COLOR_WHITE).number, 1);
  EXPECT_EQ(pairs.pairFor(COLOR_BLUE, COLOR_WHITE).number, 2);
  const auto none = pairs.pairFor(COLOR_RED, COLOR_WHITE);
  EXPECT_EQ(none.number, 0);
  EXPECT_FALSE(none.fresh);
}
