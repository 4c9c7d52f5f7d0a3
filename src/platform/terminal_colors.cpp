#include "platform/terminal_colors.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/console.h"

namespace mx::platform {
namespace {
// PC order (black, blue, green, cyan, red, magenta, brown, white) in curses numbers.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// On a monochrome terminal a light background (white or a bright colour) behind dark text
// shows as reverse video.
bool lightBackground(int bg) {
  return bg >= color::kBright || bg == color::kWhite;
}
}  // namespace

TerminalColor terminalColor(std::uint8_t attr, int colors) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x0F;
  TerminalColor out;
  if (colors < 8) {
    out.reverse = lightBackground(bg) && !lightBackground(fg);
    out.bold = (fg & color::kBright) != 0;
    return out;
  }
  const bool sixteen = colors >= 16;
  out.fg = static_cast<short>(kPcToCurses[fg & 7] + (sixteen && (fg & 8) ? 8 : 0));
  out.bg = static_cast<short>(kPcToCurses[bg & 7] + (sixteen && (bg & 8) ? 8 : 0));
  out.bold = !sixteen && (fg & 8) != 0;
  return out;
}

ColorPairs::Pair ColorPairs::pairFor(short fg, short bg) {
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return {0, false};
  auto it = given_.find({fg, bg});
  if (it != given_.end()) return {it->second, false};
  const int next = static_cast<int>(given_.size()) + 1;
  if (next >= maxPairs_) return {0, false};
  given_[{fg, bg}] = static_cast<short>(next);
  return {static_cast<short>(next), true};
}

}  // namespace mx::platform
