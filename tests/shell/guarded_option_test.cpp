// A menu option that stops on a table error: the user reads a short Spanish message naming
// the file and what to do, the engine's detail goes to the log, and what the option held
// (hot keys, windows, record locks, the company's reservation) is let go, as another process
// sees it.
#include "shell/guarded_option.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../helpers/lock_holder.h"
#include "../store/declaration_fixture.h"
#include "platform/table_error.h"
#include "register/company_chooser.h"
#include "shell/frames.h"
#include "store/reservation.h"
#include "store/sections.h"
#include "store/table_message.h"

namespace mx::shell::testing {
namespace {

using platform::TableError;
using store::testing::Company;

class GuardedOptionTest : public store::testing::DeclarationTest {
 protected:
  std::string log() {
    std::ifstream in(folder.path() / "MERIDAX.LOG");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The message line from column 4, trailing blanks removed.
  std::string message() {
    std::string s = row(23, 4, 75);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(GuardedOptionTest, TableErrorIsShownInSpanishLoggedAndWhatTheOptionLeftIsLetGo) {
  drawMessageBox();
  con.type(platform::key::kEnter);
  const bool ok = runGuarded([this] {
    installKey('+', [](const std::string&) {});
    F_ABRECUAD(8, 35, 22, 79, " VENTANA ");
    throw TableError(TableError::Kind::BadIndex, folder.path() / "SOCDATOS.NDX",
                     "page 1 holds more keys than a page can");
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_EQ(message(), "¡ SOCDATOS.NDX dañado: Restaure Indices (Mantenimiento) ! Pulse una tecla");
  EXPECT_EQ(row(23, 79, 1), "║");
  EXPECT_NE(log().find("SOCDATOS.NDX: page 1 holds more keys than a page can"), std::string::npos)
      << log();
  EXPECT_FALSE(keyInstalled('+'));
  EXPECT_TRUE(shellState().A_VENTANA.empty());
  EXPECT_EQ(con.keysLeft(), 0u);  // the key that dismisses the message was read
}

TEST_F(GuardedOptionTest, OptionThatEndsNormallyRunsOnce) {
  int runs = 0;
  EXPECT_TRUE(runGuarded([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(con.bellCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "MERIDAX.LOG"));
}

// The chooser as the main menu runs it, company 7 chosen while SOCDATOS.NDX is damaged.
TEST_F(GuardedOptionTest, ACompanyThatFailsToLoadIsFreeForAnotherProcess) {
  addCompany({7, "SIETE"});
  store::writeNumeric(datos(), 7, "B ", {{}, {}, {}, {}});
  store::testing::damageIndex(folder.path() / "SOCDATOS.NDX");
  shellState().MOPCION = "1";
  con.type("7\r");
  con.type(platform::key::kEnter);
  EXPECT_FALSE(runGuarded([] { reg::F_RENTA(); }));
  EXPECT_EQ(message(), "¡ SOCDATOS.NDX dañado: Restaure Indices (Mantenimiento) ! Pulse una tecla");
  EXPECT_EQ(store::heldReservation(), 0u);

  mx::testing::LockHolder other(
      {(folder.path() / "SOCEMPRE.DBF").string(), "record", "1", "CARACTER"});
  EXPECT_EQ(other.status(), "locked");
  EXPECT_EQ(other.status(), "[  ]") << "company 7 is still marked reserved";
}

// Every kind of table error, with the longest file names the program uses: the message fits
// the line whole, the frame around it untouched.
TEST_F(GuardedOptionTest, EveryTableErrorMessageFitsTheMessageLineWhole) {
  using Kind = TableError::Kind;
  for (const Kind kind : {Kind::NotFound, Kind::Io, Kind::BadHeader, Kind::Truncated,
                          Kind::BadIndex, Kind::BadArgument, Kind::Conflict}) {
    for (const char* file : {"SOCDATOS.NDX", "SOCEMPRE.DBF"}) {
      const TableError e(kind, folder.path() / file, "detail");
      SCOPED_TRACE(file + std::string(" ") + e.what());
      const std::string text = store::tableErrorMessage(e);
      EXPECT_LE(text.size(), store::kMaxTableMessage);
      EXPECT_NE(text.find(file), std::string::npos);
      drawMessageBox();
      con.type(platform::key::kEnter);
      runGuarded([&e] { throw e; });
      EXPECT_TRUE(message().ends_with(" ! Pulse una tecla")) << message();
      EXPECT_EQ(row(23, 0, 1), "║");
      EXPECT_EQ(row(23, 79, 1), "║");
    }
  }
}

}  // namespace
}  // namespace mx::shell::testing
