// Two copies of the real program on one folder, each in its own tmux terminal (80 x 25): a
// company open in one is refused as reserved in the other, which can open another company;
// leaving the declaration menu frees the company at once; a copy killed while it holds a
// company leaves it reserved.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/table.h"
#include "tmux_session.h"

namespace fs = std::filesystem;
using mx::e2e::TmuxSession;

namespace {

// The chooser's prompt after its number field (columns 17 to 19).
const std::string kChooser = "(.) Buscar / (-) Salir / (+) Alta";

class TwoPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed: no real terminal";
    folder_ = fs::temp_directory_path() /
              ("mx_e2e2_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19")
        fs::copy_file(e.path(), folder_ / e.path().filename());
    fs::rename(folder_ / "SOCEMPRE.RES", folder_ / "SOCEMPRE.DBF");
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    for (const auto& [number, name] : {std::pair{7.0, "SIETE SA"}, std::pair{8.0, "OCHO SL"}}) {
      empre->appendBlank();
      empre->put("NUMERO", number);
      empre->put("NOMBRE", name);
      empre->put("CARACTER", "  ");
    }
    empre->unlockAll();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The program, then its exit status on the screen.
  std::string command() const {
    return "trap 'echo INT' INT; " + std::string(MX_DIST_DIR) +
           "/meridax19; echo MX_EXIT=$?; sleep 600";
  }

  // Starts a copy and brings it to the company chooser.
  std::unique_ptr<TmuxSession> start() {
    auto t = std::make_unique<TmuxSession>(folder_, command());
    EXPECT_TRUE(t->waitFor("Pulse cualquier tecla para continuar . . ."));
    t->keys("Enter");
    EXPECT_TRUE(t->waitFor(" MENU DE MERIDAX-19 "));
    t->literal("1");
    EXPECT_TRUE(chooserShows(*t));
    return t;
  }
  // Polls until row `r` from column `col` reads `text` (and anything after it).
  static bool rowShows(const TmuxSession& t, int r, const std::string& text, int col = 4) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (t.row(r, col, 80 - col).starts_with(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The chooser's prompt with the given ending, the number field between its two parts.
  static bool chooserShows(const TmuxSession& t, const std::string& ending = kChooser) {
    return rowShows(t, 23, ending, 22) && t.row(23, 4, 11) == "¿ EMPRESA ?";
  }
  static void choose(TmuxSession& t, const std::string& number) {
    t.literal(number);
    t.keys("Enter");
  }
  // Whether the declaration menu of the company shows.
  static bool inMenuOf(const TmuxSession& t, const std::string& companyLine) {
    return rowShows(t, 1, companyLine) && rowShows(t, 23, "¿ OPCION ?") &&
           t.row(5, 17, 27) == "[1] Datos de Identificación";
  }
  std::string caracter(int number) const {
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    for (std::uint32_t r = 1; r <= empre->recordCount(); ++r) {
      empre->go(r);
      if (static_cast<int>(empre->getNumber("NUMERO")) == number) return empre->getText("CARACTER");
    }
    return "missing";
  }

  fs::path folder_;
};

TEST_F(TwoPrograms, ReservedWhileOpenFreeAtOnceWhenLeft) {
  auto a = start();
  choose(*a, "7");
  ASSERT_TRUE(inMenuOf(*a, "Empresa    :   7 SIETE SA"));
  EXPECT_EQ(caracter(7), "R ");

  auto b = start();
  choose(*b, "7");
  ASSERT_TRUE(chooserShows(*b, kChooser + "  ¡ RESERVADA !"));
  choose(*b, "8");
  ASSERT_TRUE(inMenuOf(*b, "Empresa    :   8 OCHO SL"));
  EXPECT_EQ(caracter(8), "R ");

  b->literal("-");
  ASSERT_TRUE(chooserShows(*b));
  EXPECT_EQ(caracter(8), "  ");
  a->literal("-");
  ASSERT_TRUE(chooserShows(*a));
  EXPECT_EQ(caracter(7), "  ");
  choose(*b, "7");
  ASSERT_TRUE(inMenuOf(*b, "Empresa    :   7 SIETE SA"));
}

TEST_F(TwoPrograms, ACopyKilledWhileHoldingACompanyLeavesItReserved) {
  auto a = start();
  choose(*a, "8");
  ASSERT_TRUE(inMenuOf(*a, "Empresa    :   8 OCHO SL"));
  a->keys("C-c");
  ASSERT_TRUE(a->waitFor("MX_EXIT=130"));

  auto b = start();
  choose(*b, "8");
  ASSERT_TRUE(chooserShows(*b, kChooser + "  ¡ RESERVADA !"));
  EXPECT_EQ(caracter(8), "R ");
  choose(*b, "7");
  ASSERT_TRUE(inMenuOf(*b, "Empresa    :   7 SIETE SA"));
}

}  // namespace
