// The real program in a real terminal (tmux, 80 x 25): title screen, main menu, a submenu, the
// confirmed exit; the terminal given back on exit and on signals; Ctrl-C read as a key; a
// window too small at first.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "e2e_fixture.h"

namespace fs = std::filesystem;
using mx::e2e::TmuxSession;

namespace {
// The program in a working folder made from the shipped files: after the program the shell
// reports its exit status and whether the tty is back in canonical mode, so that both can be
// read from the screen.
class Meridax : public mx::e2e::ProgramFolder {
 protected:
  static std::string command() {
    return ProgramFolder::command("stty -a | grep -o -- '-*icanon'; ");
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool lineIs(const TmuxSession& t, const std::string& text) const {
    for (const auto& r : t.screen())
      if (r == text) return true;
    return false;
  }
};
}  // namespace

TEST_F(Meridax, TitleMenuSubmenuAndConfirmedExitInARealTerminal) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(t.waitFor("Pulse cualquier tecla para continuar . . .")) << t.row(23);
  EXPECT_EQ(t.row(23, 4, 42), "Pulse cualquier tecla para continuar . . .");
  EXPECT_EQ(t.row(7, 5, 8), "█▄░░░░▄█");
  EXPECT_EQ(t.row(15, 16, 46), "Impuesto de Sociedades y Cuentas Anuales PYMES");
  EXPECT_EQ(t.row(2, 0, 2), "╔═");

  t.keys("Enter");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));
  EXPECT_EQ(t.row(3, 29, 20), " MENU DE MERIDAX-19 ");
  EXPECT_EQ(t.row(8, 17, 26), "[1] Preparar Declaraciones");
  EXPECT_EQ(t.row(10, 17, 25), "[2] Listados Informativos");
  EXPECT_EQ(t.row(12, 17, 29), "[3] Mantenimiento de Ficheros");
  EXPECT_EQ(t.row(23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");

  t.literal("2");
  ASSERT_TRUE(t.waitFor(" 2.- LISTADOS INFORMATIVOS "));
  EXPECT_EQ(t.row(14, 17, 24), "[4] Total de Declarantes");
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));

  t.literal("-");
  ASSERT_TRUE(t.waitFor(" SALIR DEL PROGRAMA "));
  EXPECT_EQ(t.row(23, 4, 46), "¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú");
  t.literal("+");
  ASSERT_TRUE(t.waitFor("MX_EXIT=0"));
  EXPECT_TRUE(t.waitFor("icanon"));
  EXPECT_TRUE(lineIs(t, "icanon")) << "the tty was left in raw mode";
  EXPECT_FALSE(t.waitFor("MERIDAX-19", std::chrono::milliseconds(0)))
      << "the program's screen is still shown";

  const std::vector<std::string> expected = {"SOCCARAC.DBF", "SOCCARAC.NDX", "SOCDATOS.DBF",
                                             "SOCDATOS.NDX", "SOCEMPRE.DBF", "SOCEMPRE.NDX",
                                             "SOCMEMOR.MEM", "SOCSOLO1.NEG", "SOCTEXTO.DBF",
                                             "SOCTEXTO.NDX"};
  EXPECT_EQ(files(), expected);
}

// Ctrl-C is a key (it acts as Esc): at the title screen it goes on like any key, at the main
// menu it answers nothing; the program goes on.
TEST_F(Meridax, CtrlCIsAKeyAndEndsNothing) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(t.waitFor("Pulse cualquier tecla para continuar . . ."));
  t.keys("C-c");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 ")) << t.row(23);
  t.keys("C-c");
  t.literal("2");
  ASSERT_TRUE(t.waitFor(" 2.- LISTADOS INFORMATIVOS "));
  EXPECT_FALSE(t.waitFor("MX_EXIT", std::chrono::milliseconds(0)));
  EXPECT_FALSE(t.waitFor("INT", std::chrono::milliseconds(0)));
}

TEST_F(Meridax, SignalsAndCrashesGiveTheTerminalBack) {
  const struct {
    int signal;
    const char* status;
  } cases[] = {{SIGTERM, "MX_EXIT=143"},
               {SIGHUP, "MX_EXIT=129"},
               {SIGSEGV, "MX_EXIT=139"},
               {SIGABRT, "MX_EXIT=134"}};
  for (const auto& c : cases) {
    const fs::path pidFile = folder_ / "meridax.pid";
    fs::remove(pidFile);
    TmuxSession t(folder_, "ulimit -c 0; sh -c 'echo $$ > meridax.pid; exec " + program() +
                               "'; echo MX_EXIT=$?; stty -a | grep -o -- '-*icanon'; "
                               "sleep 600");
    ASSERT_TRUE(t.waitFor("Pulse cualquier tecla para continuar . . .")) << c.signal;
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, c.signal), 0);
    EXPECT_TRUE(t.waitFor(c.status)) << c.signal;
    EXPECT_TRUE(t.waitFor("icanon"));
    EXPECT_TRUE(lineIs(t, "icanon")) << "the tty was left in raw mode after signal " << c.signal;
  }
}

TEST_F(Meridax, ASmallWindowIsToldToGrowAndThenTheProgramGoesOn) {
  TmuxSession t(folder_, command(), 70, 20);
  ASSERT_TRUE(t.waitFor("La ventana debe tener al menos 80 x 25 caracteres"));
  t.resize(80, 25);
  ASSERT_TRUE(t.waitFor("Pulse cualquier tecla para continuar . . ."));
  EXPECT_EQ(t.row(7, 5, 8), "█▄░░░░▄█");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));
}

TEST_F(Meridax, ATerminalThatCannotDrawTheGridEndsWithAMessage) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    TmuxSession t(folder_,
                  "TERM=" + std::string(term) + " " + program() + "; echo MX_EXIT=$?; sleep 600");
    EXPECT_TRUE(t.waitFor("hace falta un terminal de texto")) << term;
    EXPECT_TRUE(t.waitFor("MX_EXIT=1")) << term;
  }
}
