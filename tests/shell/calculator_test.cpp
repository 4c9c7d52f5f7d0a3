#include "shell/calculator.h"

#include <limits>
#include <vector>

#include "platform/cp850.h"
#include "shell/cents.h"
#include "shell/form.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {
namespace key = platform::key;
constexpr int kLook = key::kIns;  // a key no tool uses: the test looks at the screen with it

// An amount field on an amount screen; the tools run from its keys.
class Tools : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setAmountScreenKeys();
    installKey(kLook, [this](const std::string&) {
      looks.push_back({con.text(16, 2, 16), con.text(17, 2, 14), con.text(20, 2, 16)});
      screens.push_back(con.save(0, 0, 24, 79).cells);
    });
  }

  // Types the keys ("\x01" for the look key, "\x1b" for Esc) in the amount field and leaves it.
  void run(const std::string& keys) {
    F_GET(5, 40, Var("MIMPORTE", amount), "99,999,999.99");
    for (const char k : keys) con.type(k == '\x01' ? kLook : static_cast<unsigned char>(k));
    con.type(key::kEnter);
    runForm();
    EXPECT_EQ(con.keysLeft(), 0u) << keys;
  }

  struct Look {
    std::string total;    // row 16: total, operator and error mark
    std::string operand;  // row 17: the calculator's operand
    std::string euros;    // row 20: the converter's field and error mark
  };
  double amount = 0;
  std::vector<Look> looks;
  std::vector<std::vector<platform::Cell>> screens;
};

TEST_F(Tools, CalculatorPutsItsTotalIntoTheField) {
  struct Case {
    std::string keys;
    double start, result;
  } cases[] = {
      {"+100+50\r", 0, 150},
      {"100++50\r", 0, 150},  // 100 typed in the field, then the calculator
      {"+200*15%\r", 0, 30},
      {"+200*15%+\r", 0, 230},
      {"+200*15%-\r", 0, 170},
      {"+7/3\r", 0, 2.33},
      {"+2/3\r", 0, 0.67},
      {"+0.1+0.2\r", 0, 0.3},
      {"+1.5*1.5\r", 0, 2.25},
      {"+0-9999999.99\r", 0, -9999999.99},
      {"+\x1b", 55, 55},  // Esc: the field keeps its value
      {"+100+50\x1b", 55, 55},
  };
  for (const auto& c : cases) {
    amount = c.start;
    run(c.keys);
    EXPECT_DOUBLE_EQ(amount, c.result) << c.keys;
  }
}

TEST_F(Tools, CalculatorShowsThePercentageOverTheTotalItKeeps) {
  run("+200*15%\x01+\x01\r");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].total, "        200.00% ");
  EXPECT_EQ(looks[0].operand, "         30.00");
  EXPECT_EQ(looks[1].total, "          0.00+ ");
  EXPECT_EQ(looks[1].operand, "        230.00");
  EXPECT_EQ(amount, 230);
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
  for (const auto& c : cases) {
    amount = 55;
    looks.clear();
    const int bells = con.bellCount();
    run(c.keys + "\x1b");
    ASSERT_EQ(looks.size(), 1u) << c.keys;
    EXPECT_EQ(looks[0].total, "          0.00+E") << c.keys;
    EXPECT_EQ(looks[0].operand, "          0.00") << c.keys;
    EXPECT_EQ(con.bellCount() - bells, 1) << c.keys;
    EXPECT_EQ(amount, 55) << c.keys;
  }
}

TEST_F(Tools, CalculatorErrorMarkGoesWithTheNextKey) {
  run("+10/0+\x01"
      "5+\x01\r");
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].total.substr(15), "E");
  EXPECT_EQ(looks[1].total, "          5.00+ ");
  EXPECT_EQ(amount, 5);
}

TEST_F(Tools, ToolsCloseLeavingTheScreenAndTheAmountKeysAsBefore) {
  for (const std::string tool : {"+", "/"}) {
    screens.clear();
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
    for (const int k : {'-', '*', '%'}) EXPECT_FALSE(keyInstalled(k)) << tool << char(k);
  }
}

TEST_F(Tools, ToolsKeepConfirmModeWhenTheSettingIsOn) {
  store::settings().setText("MMEMCONFIR", "+");
  setConfirm(true);
  run("+1\r");
  EXPECT_TRUE(confirmMode());
  EXPECT_EQ(amount, 1);
}

TEST_F(Tools, ConverterTurnsPesetasIntoEuros) {
  struct Case {
    std::string keys;
    double result;
  } cases[] = {
      {"/1000\r", 6.01}, {"/166386\r", 1000}, {"/1\r", 0.01}, {"/-1000\r", -6.01}, {"/\x1b", 55},
  };
  for (const auto& c : cases) {
    amount = 55;
    run(c.keys);
    EXPECT_DOUBLE_EQ(amount, c.result) << c.keys;
  }
}

TEST_F(Tools, ConverterRefusesAResultOutOfRange) {
  amount = 55;
  run("/999999999999\r\x01\x1b");
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].euros, "              0E");
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_EQ(amount, 55);
}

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

TEST(Cents, CombinationIsExactAndRoundsHalfAwayFromZero) {
  struct Case {
    Cents a, b;
    char op;
    bool percent;
    Cents result;
  } cases[] = {
      {10, 20, '+', false, 30},
      {-150, 50, '-', false, -200},
      {150, 150, '*', false, 225},
      {5, 5, '*', false, 0},     // 0.0025
      {5, 10, '*', false, 1},    // 0.005 rounds up
      {-5, 10, '*', false, -1},  // -0.005 rounds away from zero
      {700, 300, '/', false, 233},
      {200, 300, '/', false, 67},
      {20000, 1500, '*', true, 3000},
      {20000, 1500, '+', true, 215},
      {100, 0, '/', false, 0},
      {9999999999, 9999999999, '*', false, 999999999800000000},  // exact beyond 64 bits
      {9999999999, 99999999999, '*', false, std::numeric_limits<Cents>::max()},  // saturates
      {-9999999999, 99999999999, '*', false, -std::numeric_limits<Cents>::max()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(combine(c.a, c.b, c.op, c.percent), c.result) << c.a << c.op << c.b;
  EXPECT_EQ(pesetasToEuroCents(1000), 601);
  EXPECT_EQ(pesetasToEuroCents(-1000), -601);
  EXPECT_EQ(toCents(0.29), 29);
  EXPECT_TRUE(inCalculatorRange(9'999'999'999));
  EXPECT_FALSE(inCalculatorRange(10'000'000'000));
  EXPECT_TRUE(inCalculatorRange(-999'999'999));
  EXPECT_FALSE(inCalculatorRange(-1'000'000'000));
}

}  // namespace
}  // namespace mx::shell::testing
