/*
 * Paints the title screen straight onto the console in one pass. In the title colour it clears the
 * screen, frames it, draws a divider on row 22 and blanks row 23. It then writes the block letters
 * and two centred lines, and draws the message box and the outer frame. The publisher's box
 * follows in the title-screen colour. Only the frame strings of the shell state are read.
 */
#include "shell/title_screen.h"

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell/frames.h"
#include "shell/state.h"

namespace mx::shell {
using namespace platform::literals;

namespace {
// "MERIDAX-19" in block letters, rows 7 to 13; blanks let the shade show through.
constexpr std::string_view kProductName[] = {
    "█▄    ▄█ ███████ ██████▄ ██ ██████▄  ▄███▄  ██   ██       ▄██ ▄█████▄"_cp,
    "██▄  ▄██ ██      ██   ██ ██ ██   ██ ██   ██  ██ ██        ███ ██   ██"_cp,
    "███▄▄███ ██      ██   ██ ██ ██   ██ ██   ██   ███          ██ ██   ██"_cp,
    "██ ▀▀ ██ █████   ██████▀ ██ ██   ██ ███████   ███   ▄▄▄▄   ██  ▀█████"_cp,
    "██    ██ ██      ██ ▀█▄  ██ ██   ██ ██   ██  ██ ██         ██      ██"_cp,
    "██    ██ ██      ██   ██ ██ ██   ██ ██   ██ ██   ██        ██ ▄    ██"_cp,
    "▀▀    ▀▀ ▀▀▀▀▀▀▀ ▀▀   ▀▀ ▀▀ ▀▀▀▀▀▀  ▀▀   ▀▀ ▀▀   ▀▀        ▀▀  ▀▀▀▀▀ "_cp,
};
constexpr int kNameRow = 7;

constexpr std::string_view kPublisher[] = {
    "SOLANA SOFTWARE FISCAL, S.L."_cp,
    "Programas para asesorías y despachos"_cp,
    "Soporte técnico: 900 000 000"_cp,
};
constexpr int kBoxTop = 18, kBoxLeft = 21, kBoxBottom = 20, kBoxRight = 58;

void drawProductName() {
  auto& con = platform::console();
  // Each character of a _cp literal is one byte, so size() is the width in columns. Blanks are
  // skipped, so whatever was drawn under them stays visible.
  const int left = (platform::Console::kCols - static_cast<int>(kProductName[0].size())) / 2;
  for (int r = 0; r < static_cast<int>(std::size(kProductName)); ++r)
    for (std::size_t c = 0; c < kProductName[r].size(); ++c)
      if (kProductName[r][c] != ' ')
        con.write(kNameRow + r, left + static_cast<int>(c), kProductName[r].substr(c, 1));
}

// A line centred between the frame's sides, with a blank on each side over the shade.
void centreInBlanks(int row, std::string_view text) {
  const std::string framed = " " + std::string(text) + " ";
  // Centres between columns 1 and 78. Example: a 40-character line, framed to 42, starts at column
  // (79 - 42) / 2 = 18.
  platform::console().write(row, (1 + 78 - static_cast<int>(framed.size())) / 2, framed);
}
}  // namespace

void TITULSOC() {
  auto& con = platform::console();
  const ShellState& s = shellState();
  useTitleColor();
  con.clear();
  drawFrame(2, 0, 24, 79, s.MMARCO + std::string("░"_cp));
  con.write(22, 0, "╠"_cp);
  // fill takes a single byte, hence the first byte of the converted divider character.
  con.fill(22, 1, 22, 78, "═"_cp[0]);
  con.write(22, 79, "╣"_cp);
  con.fill(23, 1, 23, 78, ' ');
  drawProductName();
  centreInBlanks(15, "Impuesto de Sociedades y Cuentas Anuales PYMES"_cp);
  centreInBlanks(16, "Vs. 1.3w64 Ficheros Digitales"_cp);
  drawMessageBox();
  drawOuterFrame();
  useTitleScreenColor();
  drawFrame(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, s.MBORRAR);
  for (int i = 0; i < static_cast<int>(std::size(kPublisher)); ++i) {
    const int width = static_cast<int>(kPublisher[i].size());
    // Centres each line between columns 21 and 58. Example: a 28-character line starts at (80 -
    // 28) / 2 = 26, on rows 18 to 20 for the three lines.
    con.write(kBoxTop + i, (kBoxLeft + kBoxRight + 1 - width) / 2, kPublisher[i]);
  }
}

}  // namespace mx::shell
