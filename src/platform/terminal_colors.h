// PC colour attributes on a curses terminal: which curses colours and video attributes show a
// PC foreground/background pair, and the colour pairs handed out for them.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace mx::platform {

struct TerminalColor {
  short fg = 7, bg = 0;  // curses colour numbers
  bool bold = false;     // bright foreground on a terminal of 8 colours
  bool reverse = false;  // monochrome: dark text on a light background
};

// `colors`: the number of colours the terminal has (0 when it has none).
TerminalColor terminalColor(std::uint8_t attr, int colors);

// Colour pairs handed out on first use. Pair 0 is fixed by curses to white on black, so that
// combination uses it and the others take 1..maxPairs-1; when those run out, pair 0 stands in.
class ColorPairs {
 public:
  explicit ColorPairs(int maxPairs) : maxPairs_(maxPairs) {}
  struct Pair {
    short number;
    bool fresh;  // just handed out: the caller defines it (init_pair)
  };
  Pair pairFor(short fg, short bg);

 private:
  int maxPairs_;
  std::map<std::pair<short, short>, short> given_;
};

}  // namespace mx::platform
