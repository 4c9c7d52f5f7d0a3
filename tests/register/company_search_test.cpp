// The search window of the chooser on the virtual console: names by prefix in number order,
// five per page, the continue prompt, the no-match message, and the window left open until
// the chooser's next answer.
#include "register/company_search.h"

#include <gtest/gtest.h>

#include <string>

#include "../store/declaration_fixture.h"
#include "platform/console.h"
#include "register/company_chooser.h"
#include "shell/frames.h"

using namespace mx;

namespace {

const std::string kNoMatch = "¡ NO HAY EMPRESAS !";
const std::string kContinue = "¿ CONTINUAR ? [ ]  [-] Salir";

class Search : public mx::store::testing::ChooserTest {
 protected:
  // Companies numbered as given, named "EMPRESA <n>".
  void addNumbered(std::initializer_list<int> numbers) {
    for (int n : numbers) addCompany({n, "EMPRESA " + std::to_string(n)});
  }
  // A listed line of wait `i`: the number at column 37 and the name at column 43.
  std::string entry(std::size_t i, int r) const {
    std::string s = con.shot(i, r, 37, 41);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // Whether rows from..to of the window's inside are blank at wait `i`.
  bool blankRows(std::size_t i, int from, int to) const {
    for (int r = from; r <= to; ++r)
      if (con.shot(i, r, 36, 43) != std::string(43, ' ')) return false;
    return true;
  }
};

TEST_F(Search, DotOpensTheWindowAndTheNextNumberClosesIt) {
  addCompany({1, "ALFA"});
  addCompany({2, "BETA"});
  addCompany({3, "ALBA"});
  addCompany({4, "ALFIL", "  ", true});
  // Waits: "." at the chooser (0), the name "al" and Enter (1-3), "3" and Enter (4-5).
  EXPECT_EQ(run(".al\r3\r"), "1");
  EXPECT_EQ(store::runState().MNUMERO, 3);

  EXPECT_NE(con.shot(1, 9).find(" LOCALIZACION DE EMPRESAS "), std::string::npos);
  EXPECT_EQ(con.shot(1, 11, 43, 25), "PRIMEROS DIGITOS A BUSCAR");
  EXPECT_EQ(con.shot(1, 12, 36, 14), "Número Nombre ");
  EXPECT_EQ(con.shot(3, 13, 43, 3), "AL ") << "the name is typed in upper case";
  EXPECT_EQ(entry(4, 15), "   1  ALFA");
  EXPECT_EQ(entry(4, 16), "   3  ALBA");
  EXPECT_TRUE(blankRows(4, 17, 21));
  EXPECT_EQ(con.prompts[4], "¿ EMPRESA ?       (.) Buscar / (-) Salir / (+) Alta");
  for (int r = 8; r <= 22; ++r) EXPECT_EQ(row(r), con.shot(0, r)) << "row " << r;
  EXPECT_TRUE(shell::shellState().A_VENTANA.empty());
}

TEST_F(Search, AnEmptyNameListsAllCompaniesFivePerPageInNumberOrder) {
  addNumbered({5, 1, 7, 3, 2, 6, 4});
  // Waits: "." (0), Enter on the empty name (1), " " at the continue prompt (2), "-" (3).
  EXPECT_EQ(run(".\r -"), "-");
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(entry(2, 14 + n), "   " + std::to_string(n) + "  EMPRESA " + std::to_string(n));
  EXPECT_EQ(con.shot(2, 21, 43, 28), kContinue);
  EXPECT_EQ(entry(3, 15), "   6  EMPRESA 6");
  EXPECT_EQ(entry(3, 16), "   7  EMPRESA 7");
  EXPECT_TRUE(blankRows(3, 17, 21));
}

TEST_F(Search, ContinuingAfterExactlyFiveClearsTheListAndSaysNoMatch) {
  addNumbered({1, 2, 3, 4, 5});
  EXPECT_EQ(run(".\r -"), "-");
  EXPECT_EQ(con.shot(2, 21, 43, 28), kContinue);
  EXPECT_EQ(con.shot(3, 15, 36, 43), std::string(7, ' ') + kNoMatch + std::string(17, ' '));
  EXPECT_TRUE(blankRows(3, 16, 21));
}

TEST_F(Search, NoMatchAtAllSaysSoAndTheNextPromptAsksToChoose) {
  addNumbered({1, 2});
  shell::shellState().MMENSAJE = "";
  EXPECT_EQ(run(".zz\r-"), "-");
  EXPECT_EQ(con.shot(4, 15, 43, 19), kNoMatch);
  EXPECT_TRUE(blankRows(4, 16, 21));
  EXPECT_EQ(con.prompts[4], "¿ EMPRESA ?       (.) Buscar / (-) Salir / ELIJA DECLARACION");
}

TEST_F(Search, MinusAtTheContinuePromptKeepsThePageAndClearsThePromptRow) {
  addNumbered({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(run(".\r--"), "-");
  EXPECT_EQ(con.shot(2, 21, 43, 28), kContinue);
  EXPECT_EQ(entry(3, 19), "   5  EMPRESA 5");
  EXPECT_TRUE(blankRows(3, 21, 21));
}

TEST_F(Search, EscOnTheNameClosesTheWindowAndLeavesOtherWindowsAlone) {
  addNumbered({1});
  shell::F_ABRECUAD(5, 0, 20, 30, " OTRA ");
  const std::string outer = row(6, 0, 31);
  con.type(".");
  con.type(platform::key::kEsc);
  // Waits: "." (0), Esc (1), "." again (2), Esc (3), "-" (4).
  con.type(".");
  con.type(platform::key::kEsc);
  EXPECT_EQ(run("-"), "-");
  EXPECT_EQ(con.shot(2, 9, 36, 42).find("LOCALIZACION"), std::string::npos)
      << "the window must be closed at once";
  EXPECT_EQ(shell::shellState().A_VENTANA.size(), 1u);
  EXPECT_EQ(row(6, 0, 31), outer);
  EXPECT_EQ(con.prompts[4], "¿ EMPRESA ?       (.) Buscar / (-) Salir / (+) Alta");
}

TEST_F(Search, ASecondDotReplacesTheOpenWindow) {
  addNumbered({1, 2});
  EXPECT_EQ(run(".\r.\r-"), "-");
  EXPECT_EQ(entry(4, 15), "   1  EMPRESA 1");
  EXPECT_TRUE(shell::shellState().A_VENTANA.empty());
  for (int r = 8; r <= 22; ++r) EXPECT_EQ(row(r), con.shot(0, r)) << "row " << r;
}

}  // namespace
