/*
 * Tests the shell's screen drawing on the fixture's virtual console `con`: titles centred with
 * F_CENTRA, frames drawn from a frame string, windows opened with F_ABRECUAD and closed with
 * F_CIERCUAD, and the message line. Each test draws and then reads cells back through row, text
 * and at. The window tests save the whole 25 by 80 screen first and compare it after closing.
 * Opening a window pushes onto the A_VENTANA and A_MARCO stacks in shellState, and closing pops
 * both.
 */
#include "shell/frames.h"

#include <filesystem>

#include "../store/store_fixture.h"
#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell_fixture.h"
#include "store/tables.h"

namespace mx::shell::testing {
namespace {
using namespace platform::literals;

using Frames = ShellTest;

// The start column is (left + right - length) / 2 in integer division. For example, " MENU DE
// MERIDAX-19 " is 20 characters, so (1 + 78 - 20) / 2 = 29.5, which becomes 29.
TEST_F(Frames, CentredTitleStartsAtHalfTheFreeRoom) {
  struct Case {
    int left, right;
    std::string text;
    int col;
  } cases[] = {
      {1, 78, " MENU DE MERIDAX-19 ", 29},
      {1, 78, " 1.- PREPARAR DECLARACIONES ", 25},
      {36, 78, "ABC", 55},  // (36 + 78 - 3) / 2 = 55.5
  };
  for (const auto& c : cases) {
    con.clear();
    EXPECT_TRUE(F_CENTRA(3, c.left, c.right, c.text));
    EXPECT_EQ(con.text(3, c.col, static_cast<int>(c.text.size())), c.text) << c.text;
    // The cell just before the title stays blank, so the text starts exactly at col and not one
    // column early.
    EXPECT_EQ(con.at(3, c.col - 1).ch, ' ') << c.text;
  }
}

// " X " over columns 1 to 78 starts at (79 - 3) / 2 = 38. With colour on, the title uses kTitle,
// and the console's current attribute is back to kNormal afterwards.
TEST_F(Frames, CentredTitleIsInTheTitleColourOnlyWithColourOn) {
  setColorMode(true);
  F_CENTRA(3, 1, 78, " X ");
  EXPECT_EQ(con.at(3, 38).attr, colors::kTitle.normal);
  EXPECT_EQ(con.attr(), colors::kNormal.normal);

  setColorMode(false);
  F_CENTRA(5, 1, 78, " X ");
  EXPECT_EQ(con.at(5, 38).attr, colors::kMonochrome.normal);
}

// A console built without colour keeps colorOn false even after setColorMode(true), so titles stay
// monochrome.
TEST_F(Frames, ConsoleWithoutColourKeepsTheMonochromeColours) {
  platform::VirtualConsole mono(false);
  platform::setConsole(&mono);
  setColorMode(true);
  EXPECT_FALSE(shellState().colorOn);
  F_CENTRA(3, 1, 78, " X ");
  EXPECT_EQ(mono.at(3, 38).attr, colors::kMonochrome.normal);
  // This points the shell back at the fixture's console before `mono`, a local, goes out of scope.
  platform::setConsole(&con);
}

TEST_F(Frames, FrameWithANinthCharacterFillsItsInside) {
  // Filling with 'x' first shows which cells a frame string leaves untouched.
  con.fill(0, 0, 24, 79, 'x');
  drawFrame(2, 0, 4, 79, shellState().MMARCO);
  EXPECT_EQ(row(2, 0, 3), "╔══");
  EXPECT_EQ(row(3, 0, 3), "║xx");
  EXPECT_EQ(row(4, 77, 3), "══╝");
  // A ninth character appended to the frame string fills the inside.
  drawFrame(2, 0, 4, 79, shellState().MMARCO + std::string("░"_cp));
  EXPECT_EQ(row(3, 0, 3), "║░░");
  EXPECT_EQ(row(3, 78, 2), "░║");
  drawFrame(2, 0, 4, 79, shellState().MBORRAR);
  // MBORRAR blanks the whole area, borders included: three rows of 80 blanks make 240 characters.
  EXPECT_EQ(con.text(2) + con.text(3) + con.text(4), std::string(240, ' '));
}

TEST_F(Frames, WindowOpenedAndClosedLeavesTheScreenExactlyAsBefore) {
  // Restoring must be exact in both colour modes.
  for (bool colour : {false, true}) {
    setColorMode(colour);
    // Each row gets its own letter, so any cell restored to the wrong place shows up as a
    // difference.
    for (int r = 0; r < 25; ++r) con.write(r, 0, std::string(80, static_cast<char>('a' + r)));
    con.setAttr(0x1E);
    con.write(10, 40, "coloured");
    const auto before = con.save(0, 0, 24, 79);

    F_ABRECUAD(8, 35, 22, 79, " VENTANA ");
    EXPECT_EQ(row(8, 35, 3), "╔══");
    EXPECT_EQ(row(9, 36, 3), "░░░");
    EXPECT_NE(row(9).find(" VENTANA "), std::string::npos);
    EXPECT_EQ(row(12, 36, 5), "     ");  // content area cleared
    EXPECT_EQ(row(20, 35, 3), "║══");    // the footer band under the frame
    ASSERT_EQ(shellState().A_MARCO.size(), 1u);
    // The frame's corners are recorded on A_MARCO for the matching F_CIERCUAD.
    EXPECT_EQ(shellState().A_MARCO[0], (std::array<int, 4>{8, 35, 22, 79}));

    F_CIERCUAD();
    EXPECT_EQ(con.save(0, 0, 24, 79).cells, before.cells) << "colour " << colour;
    EXPECT_TRUE(shellState().A_VENTANA.empty());
    EXPECT_TRUE(shellState().A_MARCO.empty());
  }
}

// Windows close in last-opened-first order. An extra F_CIERCUAD with nothing open still returns
// true and leaves the screen alone.
TEST_F(Frames, NestedWindowsCloseInReverseOrderAndAnEmptyStackIsHarmless) {
  con.fill(0, 0, 24, 79, '.');
  const auto before = con.save(0, 0, 24, 79);
  F_ABRECUAD(5, 10, 20, 60, "UNO");
  const auto withFirst = con.save(0, 0, 24, 79);
  F_ABRECUAD(8, 30, 22, 79, "DOS");
  F_CIERCUAD();
  EXPECT_EQ(con.save(0, 0, 24, 79).cells, withFirst.cells);
  F_CIERCUAD();
  EXPECT_EQ(con.save(0, 0, 24, 79).cells, before.cells);
  EXPECT_TRUE(F_CIERCUAD());
  EXPECT_EQ(con.save(0, 0, 24, 79).cells, before.cells);
}

TEST_F(Frames, WindowTitleWiderThanTheInsideKeepsBothBorders) {
  struct Case {
    int left, right;
    std::string title, shown;
  } cases[] = {
      {62, 79, " TABLA DE CARGOS ", "║TABLA DE CARGOS░║"},  // 17 over an inside of 16
      {60, 79, " DATOS DEL CARGO ", "║ DATOS DEL CARGO ░║"},
      {70, 79, " TABLA DE CARGOS ", "║TABLA DE║"},
  };
  // A title wider than the inside loses its outer blanks and is then cut to fit. Between columns
  // 70 and 79 the 8-column inside shows only "TABLA DE". Columns left over after the title get the
  // ░ fill.
  for (const auto& c : cases) {
    con.clear();
    F_ABRECUAD(5, c.left, 22, c.right, c.title);
    EXPECT_EQ(row(6, c.left, c.right - c.left + 1), c.shown) << c.title;
    F_CIERCUAD();
  }
}

// The longest messages of the program on the message line: whole when they fit, cut after a
// word when they do not, and never over the frame at columns 0 and 79.
TEST_F(Frames, MessagesStayInsideTheMessageLine) {
  store::testing::ScratchFolder folder;
  store::testing::writeShippedFiles(folder.path());
  // With SOCDATOS.RES removed, openTables fails and fills `failure`, which is the longest real
  // message the program shows.
  std::filesystem::remove(folder.path() / "SOCDATOS.RES");
  platform::WorkAreas areas;
  std::string failure;
  ASSERT_FALSE(store::openTables(areas, folder.path(), failure));
  const std::string missing = "¡ " + platform::toUtf8(failure) + " ! Pulse una tecla";

  struct Case {
    std::string text, shown;
  } cases[] = {
      {missing, "¡ No se encuentra SOCDATOS.DBF ni SOCDATOS.RES ! Pulse una tecla"},
      {"¡ Esta opción aún no está disponible ! Pulse una tecla . . .",
       "¡ Esta opción aún no está disponible ! Pulse una tecla . . ."},
      {"palabra " + std::string(60, 'x') + " cortada", "palabra " + std::string(60, 'x')},
      {std::string(90, 'y'), std::string(75, 'y')},
  };
  for (const auto& c : cases) {
    con.clear();
    drawMessageBox();
    clearMessageLine();
    writeMessage(platform::toCp850(c.text));
    // The message area is row 23, columns 4 to 78.
    std::string shown = row(23, 4, 75);
    // Trailing blanks are trimmed so cut messages compare as text. "palabra " plus 60 x's is 68
    // characters, and adding " cortada" would make 76, over the 75 available, so the last word is
    // dropped.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(row(23, 0, 1), "║") << c.text;
    EXPECT_EQ(row(23, 79, 1), "║") << c.text;
  }
}

}  // namespace
}  // namespace mx::shell::testing
