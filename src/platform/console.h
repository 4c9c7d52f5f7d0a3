// The 80 x 25 text console every screen draws on: a grid of code-page-850 cells with PC
// colour attributes, a cursor with four shapes, a bell and a keyboard buffer. Two back ends
// present it: the terminal (ncursesw) and the virtual console of the tests.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mx::platform {

// Keys: printable keys are their code-page-850 byte (32..255, so "ñ" is 0xA4); the others:
namespace key {
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kUp = 0x100;
inline constexpr int kDown = 0x101;
inline constexpr int kLeft = 0x102;
inline constexpr int kRight = 0x103;
inline constexpr int kPgUp = 0x104;
inline constexpr int kPgDn = 0x105;
inline constexpr int kHome = 0x106;
inline constexpr int kEnd = 0x107;
inline constexpr int kIns = 0x108;
inline constexpr int kDel = 0x109;
}  // namespace key

// PC colours: attribute = foreground | background << 4; +8 is the bright variant.
namespace color {
inline constexpr std::uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                              kBrown = 6, kWhite = 7, kBright = 8;
constexpr std::uint8_t attr(std::uint8_t fg, std::uint8_t bg) {
  return static_cast<std::uint8_t>(fg | (bg << 4));
}
inline constexpr std::uint8_t kMonochrome = attr(kWhite, kBlack);
}  // namespace color

enum class CursorShape { Hidden = 0, Underline = 1, LowerHalf = 2, Full = 3, UpperHalf = 4 };

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t attr = color::kMonochrome;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A saved rectangle of the screen (rows top..bottom, columns left..right, inclusive).
struct SavedRect {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

class Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Console();
  virtual ~Console() = default;

  // Drawing: text in code page 850, clipped at the grid's edges, in the current attribute.
  void write(int row, int col, std::string_view text);
  void fill(int top, int left, int bottom, int right, unsigned char ch);
  void clear();  // the whole grid, blanks in the current attribute
  void setAttr(std::uint8_t attr) { attr_ = attr; }
  std::uint8_t attr() const { return attr_; }
  SavedRect save(int top, int left, int bottom, int right) const;
  void restore(const SavedRect& rect);
  const Cell& at(int row, int col) const;
  // A row's text (code page 850), or part of it.
  std::string text(int row, int col = 0, int width = kCols) const;

  void setCursor(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursorShape(CursorShape shape);
  CursorShape cursorShape() const { return shape_; }

  // Sounds the bell (counted, for the tests).
  void bell();
  int bellCount() const { return bells_; }

  // Keyboard: pushed keys come first, in order, then the back end's.
  void pushKey(int k) { pushed_.push_back(k); }
  void pushKeys(std::string_view cp850);
  // Waits for a key; the screen is brought up to date first. Once the program is asked to end
  // (termination.h) both throw Terminated, except while an exception unwinds: then the wait
  // gives nothing (Esc for the first).
  int readKey();
  // Waits at most timeoutMs for a key.
  std::optional<int> readKey(int timeoutMs);

  // Brings the real screen up to date with the grid (only what changed).
  virtual void refresh() {}
  virtual bool hasColor() const = 0;

 protected:
  virtual std::optional<int> nextKey(int timeoutMs) = 0;  // -1: wait without limit
  virtual void beep() {}
  // Set by every change to the grid or the cursor; back ends clear it when they present.
  bool dirty_ = true;
  std::vector<Cell> grid_;

 private:
  std::uint8_t attr_ = color::kMonochrome;
  int cursorRow_ = 0, cursorCol_ = 0;
  CursorShape shape_ = CursorShape::Underline;
  int bells_ = 0;
  std::deque<int> pushed_;
};

// The console the program draws on (the terminal in the program, a virtual one in tests).
Console& console();
void setConsole(Console* console);

}  // namespace mx::platform
