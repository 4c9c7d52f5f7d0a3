#include "shell/output_grid.h"

#include <gtest/gtest.h>

#include "platform/money.h"
#include "shell/amount_picture.h"

namespace mx::shell {
namespace {
using namespace platform::literals;

TEST(OutputGrid, MovesWriteLineBreaksFormFeedsCarriageReturnsAndBlanks) {
  struct Step {
    int line, column;
    const char* text;
    const char* bytes;  // written by this step
  };
  const Step steps[] = {
      {0, 0, "AB", "AB"},
      {0, 5, "C", "   C"},            // right on the line: blanks
      {2, 1, "D", "\r\n\r\n D"},      // down: one break per line, then blanks
      {2, 0, "xy", "\rxy"},           // left on the line: overprint from its start
      {2, 2, "z", "z"},               // exactly where the column is
      {1, 3, "E", "\x0c\r\r\n   E"},  // up: form feed, counting restarts at line 0
  };
  OutputGrid grid;
  std::string expected;
  for (const Step& s : steps) {
    grid.put(s.line, s.column, s.text);
    expected += s.bytes;
    EXPECT_EQ(grid.bytes(), expected) << s.text;
  }
  EXPECT_EQ(grid.line(), 1);
  EXPECT_EQ(grid.column(), 4);

  grid.formFeed();
  EXPECT_EQ(grid.line(), 0);
  EXPECT_EQ(grid.column(), 0);
  grid.command(
      "\x1b"
      "C"
      "\x42");
  grid.put(0, 0, "F");
  EXPECT_EQ(grid.take(), expected +
                             "\x0c\r\x1b"
                             "C"
                             "\x42"
                             "F");

  grid.put(3, 0, "G");
  grid.resetCounters();
  grid.put(1, 0, "H");  // counting restarted without a form feed
  EXPECT_EQ(grid.bytes(), "\r\n\r\n\r\nG\r\nH");
}

TEST(AmountPicture, ThirteenCharactersWithTheNineDigitPictureWhenNeeded) {
  struct Case {
    platform::Money amount;
    bool roomForSign;
    const char* shown;
  };
  const Case cases[] = {
      {1234.5_eur, true, "     1,234.50"},
      {0.07_eur, true, "         0.07"},
      {-0.07_eur, true, "        -0.07"},
      {-1234.5_eur, true, "    -1,234.50"},
      {99999999.99_eur, true, "99,999,999.99"},
      {100000000.00_eur, true, "100000,000.00"},
      {100000000.00_eur, false, "100000,000.00"},
      {999999999.99_eur, true, "999999,999.99"},
      {-9999999.99_eur, true, "-9,999,999.99"},
      {-10000000.00_eur, true, "-10000,000.00"},
      // Too wide for the picture: the plain number when it fits, never a different one.
      {-10000000.00_eur, false, " -10000000.00"},
      {-123456789.01_eur, true, "-123456789.01"},
      {1000000000.00_eur, true, "1000000000.00"},
      {-1000000000.00_eur, true, "*************"},
      {123456789012.34_eur, true, "*************"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(amountPicture(c.amount, c.roomForSign), c.shown) << c.amount << " " << c.roomForSign;
}

}  // namespace
}  // namespace mx::shell
