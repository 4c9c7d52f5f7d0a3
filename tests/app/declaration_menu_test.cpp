// The declaration menu on the virtual console: its screen, the gates of options 8 and 9, the
// identification run by option 1 and by a new company, and leaving, which frees the company.
#include "app/declaration_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../store/declaration_fixture.h"
#include "register/company_chooser.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/sections.h"

using namespace mx;
using mx::store::testing::Company;
using mx::store::testing::DeclarationTest;

namespace {

const std::string kTaxUnfinished = "¡ IMPUESTO DE SOCIEDADES INACABADO ! ... ";
const std::string kAccountsUnfinished = "¡ CUENTAS ANUALES INACABADAS ! ... ";
const std::string kNotComputed = "¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ... ";

class DeclarationMenu : public DeclarationTest {
 protected:
  // Company 7 chosen through the chooser, as the main menu does: reserved and locked.
  void choose(const Company& company) {
    addCompany(company);
    shell::shellState().MOPCION = "1";
    con.type("7\r");
    ASSERT_EQ(reg::F_RENTA(), "1");
    con.screens.clear();
    con.prompts.clear();
  }
  std::string menuRow(std::size_t wait, int r) const {
    std::string s = con.shot(wait, r, 17, 62);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(DeclarationMenu, ShowsItsNineOptionsAndLeavingFreesTheCompany) {
  choose({7, "SIETE"});
  store::settings().setText("MMEMLASER", "+");
  // A lock the screens of the menu leave behind, released with every other one on leaving.
  store::writeText(carac(), 7, "BA", {"12"});
  carac().seek(store::sectionKey(7, "BA"));
  carac().lockRecord();
  con.type("-");
  app::F_SOCENTRA();

  EXPECT_EQ(store::settings().text("MMEMLASER"), "-");
  EXPECT_EQ(con.shot(0, 1, 4, 52), "Empresa    :   7 SIETE" + std::string(30, ' '));
  EXPECT_EQ(con.shot(0, 3, 25, 28), " 1.- PREPARAR DECLARACIONES ");
  const std::vector<std::pair<int, std::string>> options = {
      {5, "[1] Datos de Identificación"},
      {7, "[2] Datos de Balance"},
      {9, "[3] Datos de Pérdidas y Ganancias"},
      {11, "[4] Datos de Estado de Cambios (Voluntario en I.S.)"},
      {13, "[5] Otros datos I. Sociedades"},
      {15, "[6] Otros datos Cuentas Anuales"},
      {17, "[7] Acabar Declaraciones"},
      {19, "[8] I. Sociedades: Visualizar/Internet"},
      {21, "[9] Cuentas Anuales: Visualizar/Depósito Digital"}};
  for (const auto& [r, text] : options) EXPECT_EQ(menuRow(0, r), text);
  EXPECT_EQ(con.shot(0, 23, 4, 27), "¿ OPCION ?   [ ]  [-] Salir");

  EXPECT_EQ(caracterOnDisk(7), "  ");
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_TRUE(other->lockRecord()) << "the company record is still locked";
  auto sections = otherUser("SOCCARAC");
  sections->seek(store::sectionKey(7, "BA"));
  EXPECT_TRUE(sections->lockRecord()) << "a lock of another table was kept";
}

TEST_F(DeclarationMenu, AnotherUserCanChooseTheCompanyOnceItIsLeft) {
  choose({7, "SIETE"});
  // While it is open, another program's chooser finds it reserved.
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_FALSE(other->lockRecord());
  con.type("-");
  app::F_SOCENTRA();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_TRUE(other->lockRecord());
  EXPECT_EQ(other->getText("CARACTER"), "  ");
}

struct Gate {
  const char* why;
  Company company;
  char option;
  std::string message;  // at row 23 while the program waits for a key
};
void PrintTo(const Gate& c, std::ostream* os) {
  *os << c.why;
}

class DeclarationMenuGate : public DeclarationMenu, public ::testing::WithParamInterface<Gate> {};

TEST_P(DeclarationMenuGate, RefusesOrRunsTheOptionThenShowsTheMenuAgain) {
  const Gate& c = GetParam();
  choose(c.company);
  // The option (0), a key after its message (1), "-" at the menu again (2).
  con.type(std::string(1, c.option) + "x-");
  const int bells = con.bellCount();
  app::F_SOCENTRA();
  EXPECT_EQ(con.shot(1, 23, 4, static_cast<int>(platform::toCp850(c.message).size())), c.message);
  EXPECT_EQ(menuRow(1, 5), "") << "the menu is cleared while the option runs";
  EXPECT_EQ(con.shot(1, 1, 4, 22), "Empresa    :   7 SIETE");
  EXPECT_EQ(menuRow(2, 5), "[1] Datos de Identificación");
  EXPECT_GE(con.bellCount() - bells, 3);
  EXPECT_EQ(caracterOnDisk(7), "  ");
}

class DeclarationMenuView : public DeclarationMenu,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(DeclarationMenuView, AClosedOrFiledReturnOpensTheViewMenu) {
  choose({7, "SIETE", "  ", false, GetParam()});
  // The option (0), "-" in the view menu (1), "-" at the declaration menu again (2).
  con.type("8--");
  app::F_SOCENTRA();
  EXPECT_NE(con.shot(1, 3).find(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA "), std::string::npos)
      << con.shot(1, 3);
  EXPECT_EQ(con.shot(1, 5, 16, 26), "»[1 ] Carátula Declaración");
  EXPECT_EQ(con.shot(1, 23, 4, 50), "¿ PAGINA ?   [  ]  [- ] Salir / [+ ] Por Impresora");
  EXPECT_EQ(menuRow(2, 5), "[1] Datos de Identificación");
  EXPECT_EQ(caracterOnDisk(7), "  ");
}

TEST_F(DeclarationMenu, ClosedAccountsAndNotesOpenTheAccountsView) {
  choose({7, "SIETE", "  ", false, "  ", "- ", "+ "});
  // The option, "-" in the accounts view, "-" at the declaration menu again.
  con.type("9--");
  app::F_SOCENTRA();
  EXPECT_NE(con.shot(1, 3).find(" 1.9.- CUENTAS VISUALIZAR POR PANTALLA "), std::string::npos)
      << con.shot(1, 3);
  EXPECT_EQ(con.shot(1, 6, 16, 12), "»[1] Balance");
  EXPECT_EQ(menuRow(2, 5), "[1] Datos de Identificación");
}

INSTANTIATE_TEST_SUITE_P(States, DeclarationMenuView, ::testing::Values("- ", "+ "),
                         [](const auto& info) {
                           return std::string(info.param[0] == '-' ? "Closed" : "Filed");
                         });

INSTANTIATE_TEST_SUITE_P(
    Cases, DeclarationMenuGate,
    ::testing::Values(
        Gate{"ComputedTaxIsNotClosed", {7, "SIETE", "  ", false, "L "}, '8', kTaxUnfinished},
        Gate{"TaxBeingEntered", {7, "SIETE"}, '8', kTaxUnfinished},
        Gate{"NotesOpen", {7, "SIETE", "  ", false, "- ", "- ", "  "}, '9', kAccountsUnfinished},
        Gate{"AccountsOpen", {7, "SIETE", "  ", false, "- ", "  ", "+ "}, '9', kAccountsUnfinished},
        Gate{"ClosingATaxNotComputed", {7, "SIETE"}, '7', kNotComputed}),
    [](const ::testing::TestParamInfo<Gate>& info) { return std::string(info.param.why); });

// ESTADO, CUENTA and MEMORIA of company 7 as another copy of the program reads them.
std::string statesOnDisk(platform::Table& empre) {
  return empre.getText("ESTADO") + empre.getText("CUENTA") + empre.getText("MEMORIA");
}

TEST_F(DeclarationMenu, OptionSevenClosesAComputedCompanyThroughTheFinalDataOfTheReturn) {
  choose({7, "SIETE", "  ", false, "L "});
  // "7"; close the return, printing pending; "-" at the final data; close the accounts with
  // the figures printed and the notes pending; "-" at the menu again.
  con.type("7+\r-++\r-");
  app::F_SOCENTRA();
  EXPECT_NE(con.shot(3, 3).find("DATOS FINALES"), std::string::npos);
  EXPECT_EQ(con.shot(3, 23, 4, 12), "¿ CORRECTO ?");
  EXPECT_EQ(menuRow(7, 17), "[7] Acabar Declaraciones");
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_EQ(statesOnDisk(*other), "- + - ");
  EXPECT_EQ(caracterOnDisk(7), "  ");
}

TEST_F(DeclarationMenu, OptionSixOpensTheAccountsDataMenu) {
  choose({7, "SIETE"});
  con.type("6--");
  app::F_SOCENTRA();
  EXPECT_EQ(con.shot(1, 3, 22, 35), " 1.6.- OTROS DATOS CUENTAS ANUALES ");
  EXPECT_EQ(menuRow(2, 5), "[1] Datos de Identificación");
}

TEST_F(DeclarationMenu, OptionFourOpensTheChangesInEquity) {
  choose({7, "SIETE"});
  con.type("4--");
  app::F_SOCENTRA();
  // The first screen of the statement: its opening balance row, then "-" at its prompt.
  EXPECT_EQ(con.shot(1, 7, 1, 1), "A");
  EXPECT_EQ(con.shot(1, 7, 30, 4), "2017");
  EXPECT_EQ(con.shot(1, 23, 4, 12), "¿ CORRECTO ?");
  EXPECT_EQ(menuRow(2, 5), "[1] Datos de Identificación");
}

TEST_F(DeclarationMenu, ANewCompanyLeftOnItsFirstPageIsNotCreated) {
  store::runState().MNUMERO = 999;
  shell::shellState().MMENSAJE = "(+) Alta ";
  con.type(platform::key::kEsc);
  app::F_SOCENTRA();
  EXPECT_EQ(con.shot(0, 1, 4, 10), "Nueva Alta");
  EXPECT_EQ(store::runState().MNUMERO, 0);
  EXPECT_EQ(shell::shellState().MMENSAJE, "");
  EXPECT_EQ(empre().recordCount(), 0u);
  EXPECT_TRUE(platform::Table::deletedHidden());
}

// A new company created by page 1 of its identification, then a failure on page 2: a damaged
// index, or the keys running out as they do when the terminal is lost. Neither may leave the
// company reserved.
TEST_F(DeclarationMenu, ANewCompanyIsLetGoWhenItsIdentificationFailsAfterPageOne) {
  const struct Case {
    const char* why;
    bool damaged;
    int number;
  } cases[] = {{"keys run out on page 2", false, 1}, {"damaged SOCCARAC.NDX", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.damaged) store::testing::damageIndex(folder.path() / "SOCCARAC.NDX");
    store::runState().MNUMERO = 999;
    con.type(platform::key::kPgDn);
    con.type(platform::key::kPgDn);
    con.type("B87654321\rNUEVA SA\r");
    for (int i = 0; i < 3; ++i) con.type(platform::key::kPgDn);
    con.type(platform::key::kEnter);
    con.type("+");  // "Alta Número": the next free number
    try {
      app::F_SOCENTRA();
      ADD_FAILURE() << "the identification did not fail";
    } catch (const platform::TableError&) {
      EXPECT_TRUE(c.damaged);
    } catch (const platform::ScriptExhausted&) {
      EXPECT_FALSE(c.damaged);
    }
    EXPECT_EQ(store::runState().MNUMERO, c.number) << "page 1 created the company";
    EXPECT_EQ(caracterOnDisk(c.number), "  ");
    EXPECT_EQ(store::heldReservation(), 0u);
    shell::resetForms();
  }
}

TEST_F(DeclarationMenu, OptionOneRunsTheIdentificationThenShowsTheMenuAgain) {
  choose({7, "SIETE"});
  // "1", "-" at the closing prompt of page 1, "-" at the menu again.
  con.type("1--");
  app::F_SOCENTRA();
  EXPECT_EQ(con.shot(1, 23, 4, 12), "¿ CORRECTO ?");
  EXPECT_EQ(con.shot(1, 12, 13, 5), "SIETE") << "page 1 shows the company record";
  EXPECT_EQ(menuRow(2, 5), "[1] Datos de Identificación");
  EXPECT_TRUE(platform::Table::deletedHidden());
  EXPECT_EQ(caracterOnDisk(7), "  ");
}

}  // namespace
