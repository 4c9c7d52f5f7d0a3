/*
 * Draws frames, the title band and the message box on the console, and keeps a stack of saved
 * screen areas for pop-up windows. drawFrame takes the eight border characters from a frame
 * string, plus an optional ninth that fills the inside. F_ABRECUAD saves the area under a window
 * on A_VENTANA and its bounds on A_MARCO; F_CIERCUAD restores and pops the latest one, so windows
 * close in the reverse order of opening.
 */
#include "shell/frames.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/state.h"

namespace mx::shell {
using platform::console;
using namespace platform::literals;

// Order of chars: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
// Corners are drawn last so the sides never overwrite them.
void drawFrame(int top, int left, int bottom, int right, std::string_view chars) {
  auto& con = console();
  auto put = [&](int row, int col, char c) { con.write(row, col, std::string_view(&c, 1)); };
  if (chars.size() > 8)
    con.fill(top + 1, left + 1, bottom - 1, right - 1, static_cast<unsigned char>(chars[8]));
  for (int c = left + 1; c < right; ++c) {
    put(top, c, chars[1]);
    put(bottom, c, chars[5]);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, right, chars[3]);
    put(r, left, chars[7]);
  }
  put(top, left, chars[0]);
  put(top, right, chars[2]);
  put(bottom, right, chars[4]);
  put(bottom, left, chars[6]);
}

void drawTitleBand() {
  drawFrame(2, 0, 4, 79, shellState().MMARCO + std::string("░"_cp));
}
void drawMessageBox() {
  drawFrame(22, 0, 24, 79, shellState().MMARCO);
}
void drawOuterFrame() {
  drawFrame(2, 0, 24, 79, shellState().MMARCO);
}

// Cuts at the last blank at or before width and drops trailing blanks; "abc defgh" at width 6
// gives "abc". When nothing would remain, it cuts at width instead.
std::string_view fitWidth(std::string_view text, std::size_t width) {
  if (text.size() <= width) return text;
  const std::size_t blank = text.find_last_of(' ', width);
  std::string_view cut = text.substr(0, blank == std::string_view::npos ? width : blank);
  while (!cut.empty() && cut.back() == ' ') cut.remove_suffix(1);
  return cut.empty() ? text.substr(0, width) : cut;
}

void clearMessageLine() {
  console().fill(23, 1, 23, 78, ' ');
}
void writeMessage(std::string_view text) {
  console().write(23, kMessageCol, fitWidth(text, kMessageWidth));
}

bool F_CENTRA(int row, int left, int right, std::string_view text) {
  const auto width = static_cast<std::size_t>(right - left + 1);
  if (text.size() > width) {
    // A title wider than its room loses its surrounding blanks first, then its last words.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    text = fitWidth(text, width);
  }
  useTitleColor();
  // The start column is (left + right - length) / 2 but never left of left; left 1, right 78 and a
  // ten-character title start at 34.
  console().write(row, std::max(left, (left + right - static_cast<int>(text.size())) / 2), text);
  useNormalColor();
  return true;
}

bool F_ABRECUAD(int top, int left, int bottom, int right, std::string_view title) {
  auto& s = shellState();
  s.A_VENTANA.push_back(console().save(top, left, bottom, right));
  s.A_MARCO.push_back({top, left, bottom, right});
  // The MBORRAR set is drawn first, its ninth character if any filling the inside, then the bands
  // and the outer frame in MMARCO.
  drawFrame(top, left, bottom, right, s.MBORRAR);
  useTitleColor();
  drawFrame(top, left, top + 2, right, s.MMARCO + std::string("░"_cp));
  drawFrame(bottom - 2, left, bottom, right, s.MMARCO);
  drawFrame(top, left, bottom, right, s.MMARCO);
  useNormalColor();
  F_CENTRA(top + 1, left + 1, right - 1, title);
  return true;
}

bool F_CIERCUAD() {
  auto& s = shellState();
  // Closing with no window open does nothing.
  if (s.A_VENTANA.empty()) return true;
  console().restore(s.A_VENTANA.back());
  s.A_VENTANA.pop_back();
  s.A_MARCO.pop_back();
  return true;
}

}  // namespace mx::shell
