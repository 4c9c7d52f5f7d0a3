// The accounts data menu on the virtual console: its screen and answers, the options it opens,
// and what a save of its screens does to the company's MEMORIA.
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

// Adds to the closing fixture a reader for the menu's option column, so each option can be
// compared by its text alone.
class AccountsMenu : public ClosingTest {
 protected:
  // Takes 62 columns from column 17 of row r as the screen stood at wait number `wait`, then drops
  // trailing blanks. On an all-blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the
  // result is an empty string.
  std::string menuRow(std::size_t wait, int r) const {
    std::string s = con.shot(wait, r, 17, 62);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

// With "-" as the only key, ENTRACUE stops at its first prompt, so every shot here is wait 0.
// MMEMLASER is set to "+" first so that reading "-" afterwards shows the menu itself wrote it.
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

TEST_F(AccountsMenu, AnswersOutsideTheMenuAreRefusedAndOptionThreeOpensTheCertificate) {
  company({"- ", "- ", "- "});
  // "5" is refused at the prompt (wait 1); option 3 asks for the model (wait 2), "-" leaves it.
  con.type("5");
  // Wait 1: the menu prompt again after the refused "5"; "3" opens the certificate.
  con.type("3");
  con.type("-");
  con.type("-");
  // Counted after the keys are queued but before the run, so only bells rung inside ENTRACUE are
  // counted.
  const int bells = con.bellCount();
  accountsentry::ENTRACUE();
  EXPECT_EQ(con.shot(2, 3, 23, 32), " 1.6.3.- CERTIFICACION DE JUNTA ");
  EXPECT_EQ(con.shot(2, 23, 4, 27), "¿ MODELO ? [C ]   [-] Salir");
  // Row 8 of the model screen at the menu's columns must be blank.
  EXPECT_EQ(con.shot(2, 8, 17, 20), std::string(20, ' ')) << "the menu is cleared";
  EXPECT_EQ(menuRow(3, 8), "[1] Memoria Anual : Cuadros normalizados");
  // EXPECT_GE, so extra bells elsewhere in the run do not fail the test.
  EXPECT_GE(con.bellCount() - bells, 2 + 1 + 1) << "each prompt and the refused answer";
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "- "})) << "left at the model: nothing saved";
}

TEST_F(AccountsMenu, OptionOneWalksTheSixNoteSections) {
  company({"- ", "- ", "- "});
  // Every section is new, so each opens in edit mode; Esc leaves each one in turn.
  con.type("1");
  // One Esc per section; waits 1 to 6 are the six section screens and wait 7 is the menu again.
  for (int i = 0; i < 6; ++i) con.type(platform::key::kEsc);
  con.type("-");
  accountsentry::ENTRACUE();
  const char* titles[] = {"MP5 (Pantalla 1/4)",     "MP6 (Pantalla 1/5)",
                          "MP7 (Pantalla 1/6)",     "MP10/11 (Pantalla 1/2)",
                          "MP12/13 (Pantalla 1/3)", "MP15 (Pantalla 1/1)"};
  // Wait w is matched to titles[w - 1], so wait 4 must show "MP10/11 (Pantalla 1/2)" somewhere on
  // row 3; no column is fixed.
  for (std::size_t wait = 1; wait <= 6; ++wait)
    EXPECT_NE(con.shot(wait, 3).find(titles[wait - 1]), std::string::npos) << con.shot(wait, 3);
  EXPECT_EQ(menuRow(7, 8), "[1] Memoria Anual : Cuadros normalizados");
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "- "})) << "every section left with Esc";
}

TEST_F(AccountsMenu, OptionTwoOpensTheManagementReport) {
  company({"- ", "- ", "- "});
  // Wait 1 is the report screen and wait 2 the menu after Esc.
  con.type("2");
  con.type(platform::key::kEsc);
  con.type("-");
  accountsentry::ENTRACUE();
  EXPECT_EQ(con.shot(1, 3, 25, 28), " 1.6.2.- INFORME DE GESTION ");
  EXPECT_EQ(menuRow(2, 8), "[1] Memoria Anual : Cuadros normalizados");
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "- "})) << "left with Esc: nothing saved";
}

// Company 8 is made alongside 7 so the test can show that notesChanged touches only the record of
// MNUMERO.
TEST_F(AccountsMenu, ASaveOfTheNotesSetsMemoriaBackToBeingEntered) {
  company({"+ ", "- ", "+ "});
  company({"- ", "- ", "- "}, 8);
  // company() sets MNUMERO to 7 whatever its number argument, so this keeps the selected company
  // at 7 after company 8 is made.
  store::runState().MNUMERO = 7;
  accountsentry::notesChanged();
  // Only MEMORIA of company 7 goes from "+ " to blank; its ESTADO stays "+ " and its CUENTA stays
  // "- ".
  EXPECT_EQ(onDisk(), (States{"+ ", "- ", "  "}));
  EXPECT_EQ(onDisk(8), (States{"- ", "- ", "- "}));
}

}  // namespace
