// The console on a real terminal (ncursesw): the 80 x 25 grid drawn at the top left in
// Unicode, PC colours as curses colour pairs, the cursor shapes, the bell; the keyboard is read
// by our own key reader.
#pragma once

#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_input.h"

namespace mx::platform {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal; nothing when there is none (no tty, unknown terminal type).
  static std::unique_ptr<TerminalConsole> open();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void refresh() override;
  bool hasColor() const override { return colors_ >= 8; }

 protected:
  std::optional<int> nextKey(int timeoutMs) override;
  void beep() override;

 private:
  TerminalConsole(int colors, int pairs);
  bool fits() const;
  void showTooSmall();
  void drawCell(int row, int col, const Cell& cell);
  void applyCursorShape();
  // The terminal changed size: curses takes the new size and everything is drawn again.
  void resized();
  // Another program uses the terminal meanwhile (registered as the terminal hand-over).
  void handOverTerminal();
  void takeBackTerminal();

  int colors_;
  ColorPairs pairs_;
  KeyReader reader_;
  std::vector<Cell> shown_;  // what the terminal shows now
  bool shownValid_ = false;  // false: repaint every cell
  bool tooSmallShown_ = false;
  CursorShape shownShape_ = CursorShape::Hidden;
  bool shapeValid_ = false;
};

}  // namespace mx::platform
