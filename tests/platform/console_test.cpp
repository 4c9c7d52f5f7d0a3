/*
 * Checks the virtual console's clipping of writes, restoring of saved rectangles with their
 * attributes, and the order in which scripted keys are read.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/virtual_console.h"

using namespace mx::platform;
using namespace mx::platform::literals;

TEST(Console, WritesAreClippedAtTheGridEdge) {
  VirtualConsole con;
  // Columns 76 to 79 take "abcd"; "ef" falls past the right edge and is dropped.
  con.write(0, 76, "abcdef");
  EXPECT_EQ(con.text(0, 74, 6), "  abcd");
  con.write(25, 0, "x");  // outside: ignored
  // Starting two columns off the left edge, only "z" lands, at column 0.
  con.write(3, -2, "xyz");
  EXPECT_EQ(con.text(3, 0, 2), "z ");
}

TEST(Console, SavedRectangleRestoresExactlyWithAttributes) {
  VirtualConsole con;
  con.setAttr(color::attr(color::kBlue, color::kWhite));
  con.write(8, 35, "░░░░"_cp);
  auto before = con.save(0, 0, 24, 79);
  auto rect = con.save(8, 35, 22, 79);
  con.setAttr(color::kMonochrome);
  con.fill(8, 35, 22, 79, 'x');
  con.restore(rect);
  auto after = con.save(0, 0, 24, 79);
  EXPECT_EQ(before.cells, after.cells);
}

TEST(Console, PushedKeysComeBeforeTypedOnesAndAnEmptyScriptThrows) {
  VirtualConsole con;
  con.type("ab");
  con.pushKey(key::kEnter);
  EXPECT_EQ(con.readKey(), key::kEnter);
  EXPECT_EQ(con.readKey(), 'a');
  EXPECT_EQ(con.readKey(), 'b');
  // A bounded wait on an empty queue yields nothing, while an unbounded read throws.
  EXPECT_FALSE(con.readKey(10).has_value());
  EXPECT_THROW(con.readKey(), ScriptExhausted);
}
