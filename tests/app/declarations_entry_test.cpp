// The "[1] Preparar Declaraciones" entry of the main menu, run through the whole program on the
// virtual console: the chooser under its title, the declaration menu of the chosen company,
// the way back, and a new company abandoned on its first identification page.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "../shell/program_folder.h"
#include "../store/declaration_fixture.h"
#include "app/soc.h"
#include "platform/table.h"
#include "shell/form.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace fs = std::filesystem;
using namespace mx;

namespace {

const std::string kChooser = "¿ EMPRESA ?       (.) Buscar / (-) Salir / (+) Alta";

class Declarations : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::testing::copyShippedFiles(folder_);
    // Company 7 in the register, and company 9 deleted, as an earlier run would have left them.
    fs::rename(folder_ / "SOCEMPRE.RES", folder_ / "SOCEMPRE.DBF");
    auto empre = platform::Table::open(folder_ / "SOCEMPRE.DBF");
    for (const auto& [number, name] : {std::pair{7.0, "SIETE SA"}, std::pair{9.0, "NUEVE SA"}}) {
      empre->appendBlank();
      empre->put("NUMERO", number);
      empre->put("NOMBRE", name);
      empre->put("CARACTER", "  ");
    }
    empre->markDeleted();
    empre->unlockAll();
    inFolder_.emplace(folder_);
    platform::setConsole(&con);
  }
  void TearDown() override {
    shell::resetProgramState();
    platform::setConsole(nullptr);
  }
  // CARACTER of a record of the register (1: company 7, 2: the deleted company 9).
  std::string caracter(std::uint32_t recno = 1) {
    auto empre = platform::Table::open(folder_ / "SOCEMPRE.DBF");
    empre->go(recno);
    return empre->getText("CARACTER");
  }
  // The wait whose message line begins with `text`, from `from` on; screens.size() if none.
  std::size_t waitAt(const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < con.prompts.size(); ++i)
      if (con.prompts[i].starts_with(text)) return i;
    return con.screens.size();
  }

  store::testing::RecordingConsole con;
  store::testing::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
  std::optional<shell::testing::InFolder> inFolder_;
};

TEST_F(Declarations, ChooserDeclarationMenuAndBackToTheMainMenu) {
  // Title key, "1", company 7, "-" in its menu, "-" at the chooser, then the confirmed exit.
  con.type("\r17\r---+");
  EXPECT_EQ(app::SOC(), 0);
  const std::size_t chooser = waitAt(kChooser);
  ASSERT_LT(chooser, con.screens.size());
  EXPECT_EQ(con.shot(chooser, 3, 25, 28), " 1.- PREPARAR DECLARACIONES ");
  EXPECT_EQ(con.shot(chooser, 8, 17, 26), std::string(26, ' ')) << "main menu options left";
  const std::size_t menu = waitAt("¿ OPCION ?", chooser);
  ASSERT_LT(menu, con.screens.size());
  EXPECT_EQ(con.shot(menu, 1, 4, 21), "Empresa    :   7 SIET");
  EXPECT_EQ(con.shot(menu, 5, 17, 27), "[1] Datos de Identificación");
  const std::size_t back = waitAt(kChooser, menu);
  ASSERT_LT(back, con.screens.size());
  EXPECT_EQ(con.shot(back, 5, 17, 27), std::string(27, ' '));
  EXPECT_EQ(con.shot(back + 1, 8, 17, 26), "[1] Preparar Declaraciones");
  EXPECT_EQ(caracter(), "  ");
}

TEST_F(Declarations, ANewCompanyLeftOnItsFirstPageComesBackToTheChooserWithNothingCreated) {
  con.type("\r1+");
  con.type(platform::key::kEsc);
  con.type("--+");
  EXPECT_EQ(app::SOC(), 0);
  const std::size_t chooser = waitAt(kChooser);
  const std::size_t again = waitAt(kChooser, chooser + 1);
  ASSERT_LT(again, con.screens.size());
  EXPECT_EQ(con.shot(again - 1, 1, 4, 10), "Nueva Alta") << "page 1 of the new company";
  auto empre = platform::Table::open(folder_ / "SOCEMPRE.DBF");
  EXPECT_EQ(empre->recordCount(), 2u);
}

TEST_F(Declarations, ADeletedCompanyCannotBeChosen) {
  con.type("\r19\r");
  try {
    app::SOC();
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_EQ(con.prompts.back(), kChooser + "  ¡ NO EXISTE !");
  EXPECT_EQ(caracter(2), "  ");
}

}  // namespace
