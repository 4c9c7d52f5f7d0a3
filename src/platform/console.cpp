/*
 * Implements the shared part of the text console. A process-wide pointer picks the console that
 * all drawing goes to. The base class keeps the 80 x 25 grid of cells, the cursor, the current
 * attribute and a queue of pushed keys. The back end shows the grid through refresh, reads keys
 * through nextKey and sounds through beep. Drawing calls clip to the grid and set dirty_ so the
 * next refresh shows the change. Key reads first check for a request to end, then serve pushed
 * keys before asking the back end.
 */
#include "platform/console.h"

#include <algorithm>
#include <stdexcept>

#include "platform/termination.h"

namespace mx::platform {
namespace {
Console* gConsole = nullptr;
}

Console& console() {
  // Throws until setConsole has been given a console; main sets it before SOC() and passes nullptr
  // afterwards, so later calls throw again.
  if (!gConsole) throw std::logic_error("no console set");
  return *gConsole;
}

void setConsole(Console* c) {
  gConsole = c;
}

Console::Console() : grid_(kRows * kCols) {}

void Console::write(int row, int col, std::string_view text) {
  // Text is clipped one character at a time: write(0, -2, "abcd") skips "ab" and puts "cd" in
  // columns 0 and 1, and drawing stops at column 80.
  if (row < 0 || row >= kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c < 0) continue;
    if (c >= kCols) break;
    grid_[row * kCols + c] = Cell{static_cast<unsigned char>(text[i]), attr_};
  }
  dirty_ = true;
}

void Console::fill(int top, int left, int bottom, int right, unsigned char ch) {
  // The corners are clamped to the grid; when top > bottom or left > right, nothing is filled.
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kCols - 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) grid_[r * kCols + c] = Cell{ch, attr_};
  dirty_ = true;
}

void Console::clear() {
  fill(0, 0, kRows - 1, kCols - 1, ' ');
}

SavedRect Console::save(int top, int left, int bottom, int right) const {
  // Clips the rectangle as fill does. The cells are stored row by row, which is the order restore
  // reads them back.
  SavedRect rect{std::max(top, 0),
                 std::max(left, 0),
                 std::min(bottom, kRows - 1),
                 std::min(right, kCols - 1),
                 {}};
  for (int r = rect.top; r <= rect.bottom; ++r)
    for (int c = rect.left; c <= rect.right; ++c) rect.cells.push_back(grid_[r * kCols + c]);
  return rect;
}

void Console::restore(const SavedRect& rect) {
  // The index check stops at the stored cell count. The default SavedRect (bottom -1) restores
  // nothing.
  std::size_t i = 0;
  for (int r = rect.top; r <= rect.bottom; ++r)
    for (int c = rect.left; c <= rect.right && i < rect.cells.size(); ++c)
      grid_[r * kCols + c] = rect.cells[i++];
  dirty_ = true;
}

const Cell& Console::at(int row, int col) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols)
    throw std::out_of_range("console cell outside the grid");
  return grid_[row * kCols + col];
}

std::string Console::text(int row, int col, int width) const {
  std::string out;
  if (row < 0 || row >= kRows) return out;
  // Columns are clipped to 0..79, so text(0, 75, 10) gives 5 characters.
  for (int c = std::max(col, 0); c < std::min(col + width, kCols); ++c)
    out.push_back(static_cast<char>(grid_[row * kCols + c].ch));
  return out;
}

void Console::setCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 0, kRows - 1);
  cursorCol_ = std::clamp(col, 0, kCols - 1);
  dirty_ = true;
}

void Console::setCursorShape(CursorShape shape) {
  shape_ = shape;
  dirty_ = true;
}

void Console::bell() {
  ++bells_;
  beep();
}

void Console::pushKeys(std::string_view cp850) {
  for (char c : cp850) pushed_.push_back(static_cast<unsigned char>(c));
}

int Console::readKey() {
  // The check comes before the pushed queue, so pushed keys are not handed out either once the
  // program has been asked to end.
  throwIfTerminationRequested();
  if (!pushed_.empty()) {
    int k = pushed_.front();
    pushed_.pop_front();
    return k;
  }
  // The screen is refreshed before the wait so the user sees everything drawn so far. An unlimited
  // wait that yields no key reads as Esc.
  refresh();
  auto k = nextKey(-1);
  return k ? *k : key::kEsc;
}

std::optional<int> Console::readKey(int timeoutMs) {
  throwIfTerminationRequested();
  if (!pushed_.empty()) {
    int k = pushed_.front();
    pushed_.pop_front();
    return k;
  }
  refresh();
  return nextKey(timeoutMs);
}

}  // namespace mx::platform
