/*
 * Tests the two tools an amount field opens, the calculator on '+' and the pesetas-to-euros
 * converter on '/', by typing keys into one amount field on the fixture's console. Each test
 * scripts its keys and then calls run, which opens the field, appends the Enter that leaves it and
 * checks that every scripted key was consumed. The look key records rows 16, 17 and 20 and the
 * whole screen while a tool is open, so the tests can see the tool's state in the middle of a
 * script. The last test calls the arithmetic helpers directly.
 */
#include "shell/calculator.h"

#include <limits>
#include <optional>
#include <vector>

#include "platform/cp850.h"
#include "shell/cents.h"
#include "shell/form.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
namespace key = platform::key;
using namespace platform::literals;
constexpr int kLook = key::kIns;  // a key no tool uses: the test looks at the screen with it

// An amount field on an amount screen; the tools run from its keys.
class Tools : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The tests below expect '+', '/' and Esc to be installed once a tool has closed, so the
    // amount-screen keys must be set before any field runs.
    setAmountScreenKeys();
    installKey(kLook, [this](const std::string&) {
      // Each look copies the three tool rows from column 2: 16 cells of the total row, whose last
      // cell is the error mark, 14 of the operand row and 16 of the converter row.
      looks.push_back({con.text(16, 2, 16), con.text(17, 2, 14), con.text(20, 2, 16)});
      screens.push_back(con.save(0, 0, 24, 79).cells);
    });
  }

  // Types the keys ("\x01" for the look key, "\x1b" for Esc) in the amount field and leaves it.
  void run(const std::string& keys) {
    // The picture is 13 wide, and the calculator's range checked at the end of this file matches
    // it: 99,999,999.99 at most, and -9,999,999.99 at least, because the minus takes one position.
    F_GET(5, 40, Var("MIMPORTE", amount), "99,999,999.99");
    // "\x01" becomes the look key and every other character is typed as its own key code, so a
    // case string can mix keys and looks.
    for (const char k : keys) con.type(k == '\x01' ? kLook : static_cast<unsigned char>(k));
    con.type(key::kEnter);
    // The trailing Enter typed above only leaves the field. An Enter inside a case's keys is the
    // one that closes the calculator with its total.
    runForm();
    EXPECT_EQ(con.keysLeft(), 0u) << keys;
  }

  struct Look {
    std::string total;    // row 16: total, operator and error mark
    std::string operand;  // row 17: the calculator's operand
    std::string euros;    // row 20: the converter's field and error mark
  };
  platform::Money amount;
  std::vector<Look> looks;
  std::vector<std::vector<platform::Cell>> screens;
};

TEST_F(Tools, CalculatorPutsItsTotalIntoTheField) {
  struct Case {
    std::string keys;
    platform::Money start, result;
  } cases[] = {
      {"+100+50\r", 0_eur, 150_eur},
      {"100++50\r", 0_eur, 150_eur},  // 100 typed in the field, then the calculator
      {"+200*15%\r", 0_eur, 30_eur},
      {"+200*15%+\r", 0_eur, 230_eur},
      {"+200*15%-\r", 0_eur, 170_eur},
      {"+7/3\r", 0_eur, 2.33_eur},
      {"+2/3\r", 0_eur, 0.67_eur},
      {"+0.1+0.2\r", 0_eur, 0.3_eur},
      {"+1.5*1.5\r", 0_eur, 2.25_eur},
      {"+0-9999999.99\r", 0_eur, -9999999.99_eur},
      {"+\x1b", 55_eur, 55_eur},  // Esc: the field keeps its value
      {"+100+50\x1b", 55_eur, 55_eur},
  };
  // The fixture is reused from case to case, so the field's start value is set again before each
  // run.
  for (const auto& c : cases) {
    amount = c.start;
    run(c.keys);
    EXPECT_EQ(amount, c.result) << c.keys;
  }
}

TEST_F(Tools, CalculatorShowsThePercentageOverTheTotalItKeeps) {
  // In this trace "%" shows 200.00% as the kept total and 30.00 as the operand. "+" then adds the
  // operand to the kept 200, giving 230.00 and a fresh 0.00+ total, and Enter writes 230 into the
  // field.
  run("+200*15%\x01+\x01\r");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].total, "        200.00% ");
  EXPECT_EQ(looks[0].operand, "         30.00");
  EXPECT_EQ(looks[1].total, "          0.00+ ");
  EXPECT_EQ(looks[1].operand, "        230.00");
  EXPECT_EQ(amount, 230_eur);
}

TEST_F(Tools, CalculatorRefusesDivisionByZeroAndOutOfRangeTotals) {
  struct Case {
    std::string keys;
  } cases[] = {
      {"+10/0+\x01"},
      {"+100000000\r\x01"},                 // above 99,999,999.99
      {"+0-10000000\r\x01"},                // below -9,999,999.99
      {"+99999999.99+0.01+\x01"},           // reached while adding
      {"+99999999.99*999999999.99\r\x01"},  // a product far beyond any amount
  };
  // Every case is ended with Esc, so the field keeps 55. One look is taken after the refused key,
  // when the total reads 0.00+E and the bell has rung once.
  for (const auto& c : cases) {
    amount = 55_eur;
    looks.clear();
    const int bells = con.bellCount();
    // An Enter in a refused case does not close the calculator, so the window is still open for
    // the look and for the closing Esc.
    run(c.keys + "\x1b");
    ASSERT_EQ(looks.size(), 1u) << c.keys;
    EXPECT_EQ(looks[0].total, "          0.00+E") << c.keys;
    EXPECT_EQ(looks[0].operand, "          0.00") << c.keys;
    EXPECT_EQ(con.bellCount() - bells, 1) << c.keys;
    EXPECT_EQ(amount, 55_eur) << c.keys;
  }
}

TEST_F(Tools, CalculatorErrorMarkGoesWithTheNextKey) {
  // After 10/0 the mark is set, and the next digit clears it and starts from 0, so "5+" shows
  // 5.00+ and Enter stores 5.
  run("+10/0+\x01"
      "5+\x01\r");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].total.substr(15), "E");
  EXPECT_EQ(looks[1].total, "          5.00+ ");
  EXPECT_EQ(amount, 5_eur);
}

TEST_F(Tools, ToolsCloseLeavingTheScreenAndTheAmountKeysAsBefore) {
  // Each tool is opened and closed between three looks: before, inside and after. The screen must
  // come back cell for cell, with no window left on the stack.
  for (const std::string tool : {"+", "/"}) {
    screens.clear();
    // With the setting off and confirm mode off, the mode must still be off after the tool closes.
    store::settings().setText("MMEMCONFIR", "-");
    setConfirm(false);
    run("\x01" + tool + "\x01\x1b\x01");
    ASSERT_EQ(screens.size(), 3u) << tool;
    EXPECT_NE(screens[0], screens[1]) << tool << ": the window was shown";
    EXPECT_EQ(screens[0], screens[2]) << tool;
    EXPECT_TRUE(shellState().A_VENTANA.empty());
    EXPECT_FALSE(confirmMode()) << tool;
    EXPECT_TRUE(keyInstalled(key::kEsc));
    EXPECT_TRUE(keyInstalled('+'));
    EXPECT_TRUE(keyInstalled('/'));
    // The calculator's operator keys are installed only while it is open.
    for (const int k : {'-', '*', '%'}) EXPECT_FALSE(keyInstalled(k)) << tool << char(k);
  }
}

TEST_F(Tools, ToolsKeepConfirmModeWhenTheSettingIsOn) {
  // With the setting on, confirm mode survives the calculator.
  store::settings().setText("MMEMCONFIR", "+");
  setConfirm(true);
  run("+1\r");
  EXPECT_TRUE(confirmMode());
  EXPECT_EQ(amount, 1_eur);
}

// The cases fix the ratio: 166386 pesetas give exactly 1000 euros, so 1000 pesetas give 6.0101...,
// stored as 6.01, and 1 peseta rounds up to 0.01.
TEST_F(Tools, ConverterTurnsPesetasIntoEuros) {
  struct Case {
    std::string keys;
    platform::Money result;
  } cases[] = {
      {"/1000\r", 6.01_eur},   {"/166386\r", 1000_eur}, {"/1\r", 0.01_eur},
      {"/-1000\r", -6.01_eur}, {"/\x1b", 55_eur},
  };
  for (const auto& c : cases) {
    amount = 55_eur;
    run(c.keys);
    EXPECT_EQ(amount, c.result) << c.keys;
  }
}

TEST_F(Tools, ConverterRefusesAResultOutOfRange) {
  amount = 55_eur;
  // The converter's row shows 0 with the error mark E, and the bell rings once.
  run("/999999999999\r\x01\x1b");
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].euros, "              0E");
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_EQ(amount, 55_eur);
}

// On a text field '+' and '/' neither change the value nor open a window, and the look finds row
// 13 blank up to column 19.
TEST_F(Tools, ToolsLeaveAFieldThatIsNotANumberAlone) {
  std::string name = "ACME";
  F_GET(5, 40, Var("MNOMBRE", name), "XXXX");
  con.type("+/");
  con.type(kLook);
  con.type("\r");
  runForm();
  EXPECT_EQ(name, "ACME");
  EXPECT_TRUE(shellState().A_VENTANA.empty());
  EXPECT_EQ(con.text(13, 0, 19), std::string(19, ' '));
}

// With percent, the combined value is divided by 100: 200*15 = 3000 gives 30, 200+15 = 215 gives
// 2.15, and 0.01+0.49 = 0.50 gives 0.005, rounded to 0.01. Dividing by zero gives 0 here, so the
// calculator's refusal of 10/0 is not the nullopt of combine. Products are exact even past 64 bits
// of cents, as 99999999.99 squared is near 10^20 cents. nullopt is returned only when the product
// exceeds any amount.
TEST(Cents, CombinationIsExactAndRoundsHalfAwayFromZero) {
  using platform::Money;
  struct Case {
    Money a, b;
    char op;
    bool percent;
    std::optional<Money> result;
  } cases[] = {
      {0.10_eur, 0.20_eur, '+', false, 0.30_eur},
      {-1.50_eur, 0.50_eur, '-', false, -2.00_eur},
      {1.50_eur, 1.50_eur, '*', false, 2.25_eur},
      {0.05_eur, 0.05_eur, '*', false, 0_eur},       // 0.0025
      {0.05_eur, 0.10_eur, '*', false, 0.01_eur},    // 0.005 rounds up
      {-0.05_eur, 0.10_eur, '*', false, -0.01_eur},  // -0.005 rounds away from zero
      {7_eur, 3_eur, '/', false, 2.33_eur},
      {2_eur, 3_eur, '/', false, 0.67_eur},
      {-2_eur, 3_eur, '/', false, -0.67_eur},
      {200_eur, 15_eur, '*', true, 30_eur},
      {200_eur, 15_eur, '+', true, 2.15_eur},
      {0.01_eur, 0.49_eur, '+', true, 0.01_eur},  // 0.005
      {1_eur, 0_eur, '/', false, 0_eur},
      {99999999.99_eur, 99999999.99_eur, '*', false, 9999999998000000.00_eur},  // beyond 64 bits
      {99999999.99_eur, 999999999.99_eur, '*', false, std::nullopt},            // beyond any amount
      {-99999999.99_eur, 999999999.99_eur, '*', false, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(combine(c.a, c.b, c.op, c.percent), c.result) << c.a << c.op << c.b;
  EXPECT_EQ(pesetasToEuros(1000), 6.01_eur);
  EXPECT_EQ(pesetasToEuros(-1000), -6.01_eur);
  EXPECT_EQ(pesetasToEuros(83193), 500.00_eur);  // 500.0002...
  EXPECT_TRUE(inCalculatorRange(99999999.99_eur));
  EXPECT_FALSE(inCalculatorRange(100000000_eur));
  EXPECT_TRUE(inCalculatorRange(-9999999.99_eur));
  EXPECT_FALSE(inCalculatorRange(-10000000_eur));
}

}  // namespace
}  // namespace mx::shell::testing
