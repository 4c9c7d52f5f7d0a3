// Keys typed into the real program in a real terminal (tmux, 80 x 25) as common terminals
// send them: Home and End in their xterm, rxvt, Linux console, screen/tmux and PuTTY forms are
// read as the keys they are, never as Esc followed by letters that answer the next prompt; and
// Ctrl-C is a key that acts as Esc.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

// Home and End as the terminals send them: screen, tmux, PuTTY and the Linux console ("1~",
// "4~"), xterm ("H", "F", "O H", "O F", with a modifier "1;5H"), rxvt ("7~", "8~"), and
// shifted ("4;2~").
const char* const kHomeEnd[] = {"\x1b[1~", "\x1b[4~", "\x1b[H",  "\x1b[F",    "\x1bOH",
                                "\x1bOF",  "\x1b[7~", "\x1b[8~", "\x1b[1;5H", "\x1b[4;2~"};

// The send-keys arguments that type `bytes` as they are.
std::string raw(std::string_view bytes) {
  std::string out = "-H";
  for (const unsigned char b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", b);
    out += hex;
  }
  return out;
}

class KeysEndToEnd : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "L "}, {"CUENTA", "- "}, {"MEMORIA", "- "}}}});
  }

  // tmux's own Home and End, then every encoding above.
  static void typeHomeAndEnd(TmuxSession& t) {
    t.keys("Home");
    t.keys("End");
    for (const char* bytes : kHomeEnd) t.keys(raw(bytes));
  }

  // From the title screen to page 1 of the balance sheet of company 7, opened for editing.
  static ::testing::AssertionResult editBalancePage1(TmuxSession& t) {
    if (auto r = reachMainMenu(t); !r) return r;
    t.literal("1");
    if (!rowShows(t, 23, 4, "¿ EMPRESA ?")) return ::testing::AssertionFailure() << "no chooser";
    choose(t, "7");
    if (!rowShows(t, 23, 4, "¿ OPCION ?"))
      return ::testing::AssertionFailure() << "no declaration menu: " << t.row(23);
    t.literal("2");
    if (!t.waitFor("BALANCE DE SITUACION: ACTIVO (1/7)") || !rowShows(t, 23, 4, "¿ CORRECTO ?"))
      return ::testing::AssertionFailure() << "no balance page 1: " << t.row(23);
    t.literal("+");
    if (!rowShows(t, 23, 4, "[+] Calculadora; [/] Conversor Euros"))
      return ::testing::AssertionFailure() << "page 1 not open for editing: " << t.row(23);
    return ::testing::AssertionSuccess();
  }
};

TEST_F(KeysEndToEnd, HomeAndEndAnswerNoPrompt) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));

  // At the main menu: Home read as Esc and "[1~" would open option 1.
  typeHomeAndEnd(t);
  t.literal("2");
  ASSERT_TRUE(t.waitFor(" 2.- LISTADOS INFORMATIVOS ")) << "the main menu took Home or End as "
                                                           "an answer: "
                                                        << t.row(3) << " / " << t.row(23);
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));

  // In the chooser: End read as Esc and "[4~" would type "4" before the company's number.
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  typeHomeAndEnd(t);
  choose(t, "7");
  EXPECT_TRUE(rowShows(t, 1, 4, "Empresa    :   7 SIETE SA")) << t.row(23);
  EXPECT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
}

TEST_F(KeysEndToEnd, AnEditSurvivesHomeAndEnd) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(editBalancePage1(t));
  t.literal("1000");
  typeHomeAndEnd(t);
  t.keys("Enter");
  t.keys("NPage");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CORRECTO ?")) << t.row(23);
  EXPECT_EQ(t.row(3, 0, 80).find("(1/7)") != std::string::npos, true) << t.row(3);
  EXPECT_EQ(t.row(6, 49, 13), "     1,000.00") << "the amount typed before Home and End is lost";
}

// Ctrl-C while a page is edited does what Esc does there (the screen is left, back to the
// declaration menu), and the program goes on.
TEST_F(KeysEndToEnd, CtrlCAtAnEntryScreenActsAsEsc) {
  std::vector<std::string> screens;
  for (const char* key : {"Escape", "C-c"}) {
    TmuxSession t(folder_, command());
    ASSERT_TRUE(editBalancePage1(t)) << key;
    t.literal("1000");
    t.keys(key);
    ASSERT_TRUE(t.waitFor("[1] Datos de Identificación")) << key << ": " << t.row(23);
    ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << key << ": " << t.row(23);
    EXPECT_FALSE(t.waitFor("MX_EXIT", std::chrono::milliseconds(0))) << key << " ended it";
    std::string screen;
    for (const std::string& row : t.screen()) screen += row + "\n";
    screens.push_back(screen);
    t.literal("-");  // the program still answers; company 7 is let go for the next round
    EXPECT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?")) << key << ": " << t.row(23);
  }
  EXPECT_EQ(screens[0], screens[1]);
}

}  // namespace
