#include "platform/terminal_console.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal_handover.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/cp850.h"
#include "platform/terminal_probe.h"
#include "platform/terminal_restore.h"
#include "platform/termination.h"

namespace mx::platform {
using namespace literals;

namespace {
SCREEN* gScreen = nullptr;

// Wide curses needs a UTF-8 character type; without one in the environment, C.UTF-8 serves.
void setUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string capability(const char* name) {
  char* s = tigetstr(name);
  return s && s != reinterpret_cast<char*>(-1) ? std::string(s) : std::string();
}

// The DECSCUSR style of each cursor shape: 3 blinking underline, 1 blinking block,
// 2 steady block. Terminals draw no half blocks, so the half shapes become blocks.
int cursorStyle(CursorShape shape) {
  switch (shape) {
    case CursorShape::Underline:
      return 3;
    case CursorShape::Full:
      return 2;
    default:
      return 1;
  }
}

void writeRaw(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

wchar_t glyph(unsigned char byte) {
  if (byte < 32) return L' ';
  if (byte == 0x7F) return L'\u2302';  // the "house" glyph of the PC code pages
  return static_cast<wchar_t>(cp850ToUnicode(byte));
}

// Ctrl-C reaches the program as a key (it acts as Esc) instead of raising SIGINT; Ctrl-Z and
// Ctrl-\ keep their signals. Curses keeps these modes as the program's own.
void readCtrlCAsKey() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

// Kept out of the class: clang 14 fails on `_cp` inside members of a class that has a member
// named like the literal's buffer.
std::vector<std::string> tooSmallMessage(int cols, int rows) {
  return {std::string("La ventana debe tener al menos 80 x 25 caracteres."_cp),
          std::string("Ahora tiene "_cp) + std::to_string(cols) + " x " + std::to_string(rows) +
              std::string(". Amplíela para continuar."_cp)};
}
}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || !terminalUsable()) return nullptr;
  setUtf8Locale();
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  // Installed before curses starts, which then leaves these signals (resizing included) to us.
  installTerminationHandlers();
  gScreen = newterm(nullptr, stdout, stdin);
  if (!gScreen) {
    removeTerminationHandlers();
    return nullptr;
  }
  set_term(gScreen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Keys are read by our own reader (KeyReader), not by curses: no keypad mode, and curses
  // must not look at the input for typeahead, which would leave a refresh half done.
  typeahead(-1);
  readCtrlCAsKey();
  int colors = 0, pairs = 0;
  if (has_colors() && start_color() == OK) {
    colors = COLORS;
    pairs = COLOR_PAIRS;
  }
  installTerminalRestore(capability("sgr0") + capability("cnorm") + capability("Se") +
                             capability("rmkx") + capability("rmcup"),
                         modes);
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(colors, pairs));
}

TerminalConsole::TerminalConsole(int colors, int pairs)
    : colors_(colors), pairs_(pairs), reader_(STDIN_FILENO), shown_(kRows * kCols) {
  setTerminalHandover({[this] { handOverTerminal(); }, [this] { takeBackTerminal(); }});
}

TerminalConsole::~TerminalConsole() {
  setTerminalHandover({});
  removeTerminalRestore();
  writeRaw(capability("Se"));
  endwin();
  delscreen(gScreen);
  gScreen = nullptr;
  removeTerminationHandlers();
}

void TerminalConsole::handOverTerminal() {
  writeRaw(capability("Se"));
  def_prog_mode();
  endwin();
}

void TerminalConsole::takeBackTerminal() {
  reset_prog_mode();
  clearok(stdscr, TRUE);
  shownValid_ = false;
  shapeValid_ = false;
  dirty_ = true;
  refresh();
}

bool TerminalConsole::fits() const {
  return LINES >= kRows && COLS >= kCols;
}

void TerminalConsole::showTooSmall() {
  if (tooSmallShown_) return;
  werase(stdscr);
  int row = 0;
  for (const std::string& line : tooSmallMessage(COLS, LINES)) {
    std::wstring wide;
    for (char c : line) wide.push_back(glyph(static_cast<unsigned char>(c)));
    mvwaddnwstr(stdscr, row++, 0, wide.c_str(), COLS);
  }
  curs_set(0);
  wrefresh(stdscr);
  tooSmallShown_ = true;
  shownValid_ = false;
  shapeValid_ = false;
}

void TerminalConsole::drawCell(int row, int col, const Cell& cell) {
  const TerminalColor tc = terminalColor(cell.attr, colors_);
  attr_t attrs = (tc.bold ? A_BOLD : A_NORMAL) | (tc.reverse ? A_REVERSE : A_NORMAL);
  short pair = 0;
  if (colors_ >= 8) {
    const ColorPairs::Pair p = pairs_.pairFor(tc.fg, tc.bg);
    if (p.fresh) init_pair(p.number, tc.fg, tc.bg);
    pair = p.number;
  }
  const wchar_t text[2] = {glyph(cell.ch), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);  // the last cell of the screen reports an error, but shows
}

void TerminalConsole::applyCursorShape() {
  const CursorShape shape = cursorShape();
  if (shapeValid_ && shape == shownShape_) return;
  if (shape == CursorShape::Hidden) {
    curs_set(0);
  } else {
    curs_set(shape == CursorShape::Underline ? 1 : 2);
    if (const std::string ss = capability("Ss"); !ss.empty())
      writeRaw(tiparm(ss.c_str(), cursorStyle(shape)));
  }
  shownShape_ = shape;
  shapeValid_ = true;
}

void TerminalConsole::refresh() {
  if (!fits()) {
    showTooSmall();
    return;
  }
  if (tooSmallShown_) {
    werase(stdscr);
    tooSmallShown_ = false;
  }
  if (!dirty_ && shownValid_) return;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * kCols + c);
      if (shownValid_ && shown_[i] == grid_[i]) continue;
      drawCell(r, c, grid_[i]);
      shown_[i] = grid_[i];
    }
  shownValid_ = true;
  wmove(stdscr, cursorRow(), cursorCol());
  wrefresh(stdscr);
  applyCursorShape();
  dirty_ = false;
}

std::optional<int> TerminalConsole::nextKey(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    refresh();
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      wait = static_cast<int>(left);
    }
    const KeyReader::Input input = reader_.read(wait);
    switch (input.kind) {
      case KeyReader::Input::Kind::Timeout:
        return std::nullopt;
      case KeyReader::Input::Kind::Resize:
        resized();
        continue;
      case KeyReader::Input::Kind::Key:
        if (!fits()) continue;  // keys typed while the screen cannot be seen are dropped
        return input.key;
    }
  }
}

void TerminalConsole::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  shownValid_ = false;
  tooSmallShown_ = false;
}

void TerminalConsole::beep() {
  ::beep();
}

}  // namespace mx::platform
