// The tax-return view of the real program in a real terminal (tmux, 80 x 25): a closed
// company's balance page on screen, then every page into the text file, which the shipped
// viewer setting cannot open here, so `less` stands in on the same terminal; the program takes
// the terminal back afterwards and the file is read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {

class ViewInATerminal : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{7, "SIETE SA", {{"ESTADO", "- "}}}});
  }
};

TEST_F(ViewInATerminal, BalancePageOnScreenThenAllPagesToTheFileShownByLess) {
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  choose(t, "7");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("8");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ")) << t.row(3);

  t.literal("3 ");
  ASSERT_TRUE(rowShows(t, 23, 4, "VISUALIZANDO PAGINA 3   / [Fin] FINALIZA")) << t.row(23);
  EXPECT_TRUE(rowShows(t, 6, 1, "A) ACTIVO NO CORRIENTE ....")) << t.row(6);
  t.keys("End");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);

  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA ")) << t.row(3);
  t.literal("00");
  // less shows the file on the program's terminal.
  ASSERT_TRUE(t.waitFor("Empresa : 007 SIETE SA  PAGINA 1")) << t.row(0) << "\n" << t.row(23);
  t.literal("q");
  ASSERT_TRUE(rowShows(t, 23, 4, "¡ VISOR C:\\WINDOWS\\NOTEPAD NO ENCONTRADO ! Se usó:"))
      << t.row(23);
  EXPECT_TRUE(rowShows(t, 1, 4, "Empresa    :   7 SIETE SA")) << "the screen is drawn again";
  t.literal(" ");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));

  std::ifstream in(folder_ / "VISSOCIE.TXT", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("\r\n Empresa : 007 SIETE SA  PAGINA 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n Empresa : 007 SIETE SA  PAGINA 3\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n Empresa : 007 SIETE SA  PAGINA 7\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n A) ACTIVO NO CORRIENTE ...."), std::string::npos);
  EXPECT_NE(text.find(" P\xE1gina 7 "), std::string::npos) << "Windows-1252 in the file";
  EXPECT_EQ(text.substr(text.size() - 82), "\r\n " + std::string(79, '-'));
}

}  // namespace
