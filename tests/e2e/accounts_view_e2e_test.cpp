// The accounts view of the real program in a real terminal (tmux, 80 x 25): a closed
// company's balance page with both years, then the digital deposit refused because the
// Registry's program has not made the company's deposit folder. The working folder sits in a
// folder of its own, which is the root of the drive for the deposit folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_fixture.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;

namespace {
namespace fs = std::filesystem;

class AccountsViewInATerminal : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    storeCompanies({{12, "DOCE SL", {{"ESTADO", "- "}, {"CUENTA", "- "}, {"MEMORIA", "- "}}}});
    work_ = folder_ / "VUZE19";
    fs::create_directory(work_);
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.path() != work_) fs::rename(e.path(), work_ / e.path().filename());
  }
  fs::path work_;
};

TEST_F(AccountsViewInATerminal, BalancePageThenADepositWithoutItsFolderWritesNothing) {
  TmuxSession t(work_, command());
  ASSERT_TRUE(reachMainMenu(t));
  t.literal("1");
  choose(t, "12");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?"));
  t.literal("9");
  ASSERT_TRUE(t.waitFor(" 1.9.- CUENTAS VISUALIZAR POR PANTALLA ")) << t.row(3);
  EXPECT_TRUE(rowShows(t, 12, 16, "»[R] Relación de Administradores")) << t.row(12);

  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "VISUALIZANDO PAGINA 1  / [Fin] FINALIZA")) << t.row(23);
  EXPECT_TRUE(rowShows(t, 5, 67, "EJERCI.2018")) << t.row(5);
  t.keys("End");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ PAGINA ?")) << t.row(23);

  t.literal("T");
  ASSERT_TRUE(t.waitFor(" 1.9.T.- DEPOSITO DIGITAL: TELEMATICO ")) << t.row(3);
  EXPECT_TRUE(rowShows(t, 7, 3, "¡ ATENCION ! Se pasará a la carpeta \\D2_2019\\012")) << t.row(7);
  EXPECT_TRUE(rowShows(t, 5, 43, "ESTADO DE IMPRESION : PENDIENTE")) << t.row(5);
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ CONTINUAR ?")) << t.row(23);
  t.keys("Enter");
  ASSERT_TRUE(rowShows(t, 23, 4, "¡ NO ESTA CREADO EL DEPOSITO EN LA CARPETA \\D2_2019 !"))
      << t.row(23);
  t.literal(" ");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ OPCION ?")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(mx::e2e::leaveFromChooser(t));

  EXPECT_FALSE(fs::exists(work_ / "MEMORIAS"));
  EXPECT_FALSE(fs::exists(work_ / "CERTIFIC"));
}

}  // namespace
