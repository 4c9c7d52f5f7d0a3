#include "shell/frames.h"

#include "platform/cp850.h"
#include "shell/colors.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
using namespace platform::literals;

using Frames = ShellTest;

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
    EXPECT_EQ(con.at(3, c.col - 1).ch, ' ') << c.text;
  }
}

TEST_F(Frames, CentredTitleIsInTheTitleColourOnlyWithColourOn) {
  setColorMode(true);
  F_CENTRA(3, 1, 78, " X ");
  EXPECT_EQ(con.at(3, 38).attr, colors::kTitle.normal);
  EXPECT_EQ(con.attr(), colors::kNormal.normal);

  setColorMode(false);
  F_CENTRA(5, 1, 78, " X ");
  EXPECT_EQ(con.at(5, 38).attr, colors::kMonochrome.normal);
}

TEST_F(Frames, ConsoleWithoutColourKeepsTheMonochromeColours) {
  platform::VirtualConsole mono(false);
  platform::setConsole(&mono);
  setColorMode(true);
  EXPECT_FALSE(shellState().colorOn);
  F_CENTRA(3, 1, 78, " X ");
  EXPECT_EQ(mono.at(3, 38).attr, colors::kMonochrome.normal);
  platform::setConsole(&con);
}

TEST_F(Frames, FrameWithANinthCharacterFillsItsInside) {
  con.fill(0, 0, 24, 79, 'x');
  drawFrame(2, 0, 4, 79, shellState().MMARCO);
  EXPECT_EQ(row(2, 0, 3), "╔══");
  EXPECT_EQ(row(3, 0, 3), "║xx");
  EXPECT_EQ(row(4, 77, 3), "══╝");
  drawFrame(2, 0, 4, 79, shellState().MMARCO + std::string("░"_cp));
  EXPECT_EQ(row(3, 0, 3), "║░░");
  EXPECT_EQ(row(3, 78, 2), "░║");
  drawFrame(2, 0, 4, 79, shellState().MBORRAR);
  EXPECT_EQ(con.text(2) + con.text(3) + con.text(4), std::string(240, ' '));
}

TEST_F(Frames, WindowOpenedAndClosedLeavesTheScreenExactlyAsBefore) {
  for (bool colour : {false, true}) {
    setColorMode(colour);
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
    EXPECT_EQ(shellState().A_MARCO[0], (std::array<int, 4>{8, 35, 22, 79}));

    F_CIERCUAD();
    EXPECT_EQ(con.save(0, 0, 24, 79).cells, before.cells) << "colour " << colour;
    EXPECT_TRUE(shellState().A_VENTANA.empty());
    EXPECT_TRUE(shellState().A_MARCO.empty());
  }
}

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

}  // namespace
}  // namespace mx::shell::testing
