// Two copies of the real program on one folder, each in its own tmux terminal (80 x 25): a
// company open in one is refused as reserved in the other, which can open another company;
// leaving the declaration menu frees the company at once; a company held by a copy that was
// killed opens in the next copy at once.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "e2e_fixture.h"
#include "platform/table.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

// The chooser's prompt after its number field (columns 17 to 19).
const std::string kChooser = "(.) Buscar / (-) Salir / (+) Alta";

class TwoPrograms : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA"}, {8, "OCHO SL"}});
  }

  // Starts a copy and brings it to the company chooser.
  std::unique_ptr<TmuxSession> start(const std::string& shellCommand = command()) {
    auto t = std::make_unique<TmuxSession>(folder_, shellCommand);
    EXPECT_TRUE(reachMainMenu(*t));
    t->literal("1");
    EXPECT_TRUE(chooserShows(*t));
    return t;
  }
  // The chooser's prompt with the given ending, the number field between its two parts.
  static bool chooserShows(const TmuxSession& t, const std::string& ending = kChooser) {
    return rowShows(t, 23, 22, ending) && t.row(23, 4, 11) == "¿ EMPRESA ?";
  }
  // Whether the declaration menu of the company shows.
  static bool inMenuOf(const TmuxSession& t, const std::string& companyLine) {
    return rowShows(t, 1, 4, companyLine) && rowShows(t, 23, 4, "¿ OPCION ?") &&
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

TEST_F(TwoPrograms, ACompanyHeldByACopyKilledOpensAtOnceInTheNextWithANote) {
  auto a =
      start("sh -c 'echo $$ > meridax.pid; exec " + program() + "'; echo MX_EXIT=$?; sleep 600");
  choose(*a, "7");
  ASSERT_TRUE(inMenuOf(*a, "Empresa    :   7 SIETE SA"));
  pid_t pid = 0;
  std::ifstream(folder_ / "meridax.pid") >> pid;
  ASSERT_GT(pid, 0);

  auto b = start();
  choose(*b, "7");
  ASSERT_TRUE(chooserShows(*b, kChooser + "  ¡ RESERVADA !")) << "the first copy still runs";

  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(a->waitFor("MX_EXIT=137"));
  EXPECT_EQ(caracter(7), "R ") << "the mark stays for other tools";
  choose(*b, "7");
  ASSERT_TRUE(rowShows(*b, 1, 4, "Empresa    :   7 SIETE SA"));
  EXPECT_TRUE(rowShows(*b, 23, 31, "  Reserva de una sesión interrumpida liberada")) << b->row(23);
  EXPECT_EQ(caracter(7), "R ");
  b->literal("-");
  ASSERT_TRUE(chooserShows(*b));
  EXPECT_EQ(caracter(7), "  ");
}

}  // namespace
