// The real program ended from outside while it holds a company (tmux, 80 x 25): SIGTERM,
// SIGHUP and SIGQUIT, and the terminal taken away. Each time the program ends promptly, the
// company's reservation ("R " in CARACTER) is let go, so that another user can open it, and,
// where the terminal is still there, the terminal is given back in canonical mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "e2e_fixture.h"
#include "platform/table.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

class Termination : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA"}});
  }
  void TearDown() override {
    // A program that did not end (it spins on a lost terminal) must not outlive the test.
    if (pid_ > 0 && running(pid_)) ::kill(pid_, SIGKILL);
    ProgramFolder::TearDown();
  }

  // The program, run by a shell that notes its process id in meridax.pid.
  std::string program(const std::string& shellStart) const {
    return shellStart + "sh -c 'echo $$ > meridax.pid; exec " + ProgramFolder::program() + "'";
  }
  pid_t readPid() {
    pid_ = 0;
    for (int i = 0; i < 100 && pid_ == 0; ++i) {
      std::ifstream(folder_ / "meridax.pid") >> pid_;
      if (pid_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pid_;
  }
  // Alive and not a zombie waiting for its parent.
  static bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
  }
  static bool endsWithin(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running(pid)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  std::string caracter(int number) const {
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    for (std::uint32_t r = 1; r <= empre->recordCount(); ++r) {
      empre->go(r);
      if (static_cast<int>(empre->getNumber("NUMERO")) == number) return empre->getText("CARACTER");
    }
    return "missing";
  }
  void freeCompany(int number) const {
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    for (std::uint32_t r = 1; r <= empre->recordCount(); ++r) {
      empre->go(r);
      if (static_cast<int>(empre->getNumber("NUMERO")) == number) {
        ASSERT_TRUE(empre->lockRecord());
        empre->put("CARACTER", "  ");
      }
    }
    empre->unlockAll();
  }

  // From the title screen into the declaration menu of company 7, which is then reserved.
  static ::testing::AssertionResult openCompany7(TmuxSession& t) {
    if (auto r = reachMainMenu(t); !r) return r;
    t.literal("1");
    if (!rowShows(t, 23, 4, "¿ EMPRESA ?")) return ::testing::AssertionFailure() << "no chooser";
    choose(t, "7");
    if (!rowShows(t, 1, 4, "Empresa    :   7 SIETE SA") || !rowShows(t, 23, 4, "¿ OPCION ?"))
      return ::testing::AssertionFailure() << "company 7 not open: " << t.row(23);
    return ::testing::AssertionSuccess();
  }

  pid_t pid_ = 0;
};

TEST_F(Termination, ASignalLetsTheCompanyGoAndGivesTheTerminalBack) {
  const struct {
    int signal;
    const char* status;
  } cases[] = {{SIGTERM, "MX_EXIT=143"}, {SIGHUP, "MX_EXIT=129"}, {SIGQUIT, "MX_EXIT=131"}};
  for (const auto& c : cases) {
    std::filesystem::remove(folder_ / "meridax.pid");
    freeCompany(7);
    TmuxSession t(folder_, "ulimit -c 0; " + program("") +
                               "; echo MX_EXIT=$?; stty -a | grep -o -- '-*icanon'; sleep 600");
    ASSERT_TRUE(openCompany7(t)) << c.signal;
    ASSERT_EQ(caracter(7), "R ");
    const pid_t pid = readPid();
    ASSERT_GT(pid, 0);

    ASSERT_EQ(::kill(pid, c.signal), 0);
    EXPECT_TRUE(endsWithin(pid, std::chrono::seconds(10))) << "signal " << c.signal;
    EXPECT_TRUE(t.waitFor(c.status)) << "signal " << c.signal << ": " << t.row(24);
    EXPECT_EQ(caracter(7), "  ") << "the company stays reserved after signal " << c.signal;
    EXPECT_TRUE(t.waitFor("icanon"));
    bool canonical = false;
    for (const auto& row : t.screen()) canonical = canonical || row == "icanon";
    EXPECT_TRUE(canonical) << "the tty was left in raw mode after signal " << c.signal;
    if (running(pid)) ::kill(pid, SIGKILL);
  }
}

// The terminal taken away (its tmux server killed) while the program waits for a key: the end
// of input ends the program instead of a loop that spins for ever. The program is the pane's
// own process; once with the hang-up signal ignored, so that only the lost input tells.
TEST_F(Termination, ALostTerminalEndsTheProgramAndLetsTheCompanyGo) {
  const struct {
    const char* what;
    const char* shellStart;
  } cases[] = {{"terminal gone", "exec "},
               {"terminal gone, hang-up ignored", "trap '' HUP; exec "}};
  for (const auto& c : cases) {
    std::filesystem::remove(folder_ / "meridax.pid");
    freeCompany(7);
    auto t = std::make_unique<TmuxSession>(folder_, program(c.shellStart));
    ASSERT_TRUE(openCompany7(*t)) << c.what;
    ASSERT_EQ(caracter(7), "R ");
    const pid_t pid = readPid();
    ASSERT_GT(pid, 0);

    t.reset();
    EXPECT_TRUE(endsWithin(pid, std::chrono::seconds(10))) << c.what << ": still running";
    EXPECT_EQ(caracter(7), "  ") << c.what << ": the company stays reserved";
    if (running(pid)) ::kill(pid, SIGKILL);
  }
}

// A signal while the program waits for a lock another user holds (here the numbering of a new
// company, waited for without limit): the wait reads keys, so it ends the program too.
TEST_F(Termination, ASignalEndsAWaitForALock) {
  auto texto = mx::platform::Table::open(folder_ / "SOCTEXTO.DBF");
  ASSERT_TRUE(texto->lockTable());
  TmuxSession t(folder_,
                program("") + "; echo MX_EXIT=$?; stty -a | grep -o -- '-*icanon'; sleep 600");
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.1.- DATOS DE IDENTIFICACION ")) << t.row(23);
  t.literal("MADRID");
  t.keys("Enter");
  t.keys("PgDn");
  t.keys("PgDn");
  t.literal("12345678");
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor(" 12345678Z"));
  t.keys("Enter");
  t.literal("EMPRESA DE PRUEBA SL");
  t.keys("Enter");
  t.keys("PgDn");
  t.keys("PgDn");
  t.keys("PgDn");
  ASSERT_TRUE(t.waitFor("¿ CORRECTO ?"));
  t.keys("Enter");
  ASSERT_TRUE(t.waitFor("Alta Número")) << t.row(23);
  t.literal("+");  // the next free number: taken under the lock this test holds
  const pid_t pid = readPid();
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(running(pid));
  ASSERT_FALSE(t.waitFor("ACTIVIDADES", std::chrono::milliseconds(0))) << "no wait for the lock";

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(endsWithin(pid, std::chrono::seconds(10))) << "still waiting for the lock";
  EXPECT_TRUE(t.waitFor("MX_EXIT=143")) << t.row(24);
  texto->unlockAll();
}

}  // namespace
