// The accounts data menu on the virtual console: its screen and answers, the options not yet
// built, and what a save of its screens does to the company's MEMORIA.
#include "accountsentry/accounts_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "closing_fixture.h"
#include "platform/console.h"
#include "store/settings.h"

using namespace mx;
using mx::accountsentry::testing::ClosingTest;
using mx::accountsentry::testing::States;

namespace {

const std::string kNotAvailable = "¡ Esta opción aún no está disponible ! Pulse una tecla . . .";

class AccountsMenu : public ClosingTest {
 protected:
  std::string menuRow(std::size_t wait, int r) const {
    std::string s = con.shot(wait, r, 17, 62);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(AccountsMenu, ShowsItsFourOptionsAndLeavesWithMinus) {
  company({"- ", "- ", "- "});
  store::settings().setText("MMEMLASER", "+");
  con.type("-");
  accountsentry::ENTRACUE();
  EXPECT_EQ(store::settings().text("MMEMLASER"), "-");
  EXPECT_EQ(con.shot(0, 1, 4, 22), "Empresa    :   7 SIETE");
  EXPECT_EQ(con.shot(0, 3, 22, 35), " 1.6.- OTROS DATOS CUENTAS ANUALES ");
  EXPECT_EQ(menuRow(0, 8), "[1] Memoria Anual : Cuadros normalizados");
  EXPECT_EQ(menuRow(0, 10), "[2] Informe de Gestión");
  EXPECT_EQ(menuRow(0, 12), "[3] Certificación Junta");
  EXPECT_EQ(menuRow(0, 14), "[4] Datos Presentante para Instancia de Cuentas");
  EXPECT_EQ(con.shot(0, 23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "- "})) << "only looking changes nothing";
}

TEST_F(AccountsMenu, OptionsNotBuiltSayItAndAnswersOutsideTheMenuAreRefused) {
  company({"- ", "- ", "- "});
  // "5" is refused at the prompt (wait 1); options 1 and 3 then say they are not available
  // (waits 2 and 4) and a key goes on.
  con.type("5");
  for (char option : std::string("13")) con.type(std::string(1, option) + "x");
  con.type("-");
  const int bells = con.bellCount();
  accountsentry::ENTRACUE();
  for (std::size_t wait = 2; wait <= 4; wait += 2) {
    EXPECT_EQ(con.shot(wait, 23, 4, 60), kNotAvailable) << "wait " << wait;
    EXPECT_EQ(menuRow(wait, 8), "") << "the menu is cleared while the option runs";
    EXPECT_EQ(menuRow(wait + 1, 8), "[1] Memoria Anual : Cuadros normalizados");
  }
  EXPECT_GE(con.bellCount() - bells, 3 + 3) << "each prompt and the refused answer";
}

TEST_F(AccountsMenu, OptionTwoOpensTheManagementReport) {
  company({"- ", "- ", "- "});
  con.type("2");
  con.type(platform::key::kEsc);
  con.type("-");
  accountsentry::ENTRACUE();
  EXPECT_EQ(con.shot(1, 3, 25, 28), " 1.6.2.- INFORME DE GESTION ");
  EXPECT_EQ(menuRow(2, 8), "[1] Memoria Anual : Cuadros normalizados");
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "- "})) << "left with Esc: nothing saved";
}

TEST_F(AccountsMenu, ASaveOfTheNotesSetsMemoriaBackToBeingEntered) {
  company({"+ ", "- ", "+ "});
  company({"- ", "- ", "- "}, 8);
  store::runState().MNUMERO = 7;
  accountsentry::notesChanged();
  EXPECT_EQ(onDisk(), (States{"+ ", "- ", "  "}));
  EXPECT_EQ(onDisk(8), (States{"- ", "- ", "- "}));
}

}  // namespace
