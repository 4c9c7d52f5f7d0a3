// The file maintenance menu in the real program, in a real terminal: last year's office
// (written with python3-dbf beside the working folder) is taken over by option 4, and its
// companies open in the declarations; option 1 rebuilds the indexes and frees a company left
// marked; option 2 deletes a declaration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e_fixture.h"
#include "platform/table.h"

using mx::e2e::choose;
using mx::e2e::reachMainMenu;
using mx::e2e::rowShows;
using mx::e2e::TmuxSession;
namespace fs = std::filesystem;

namespace {

class MaintenanceMenu : public mx::e2e::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    if (IsSkipped()) return;
    // Last year's folder beside the working folder; its name fits the eight-character prompt.
    previousName_ = "ZV" + std::to_string(100000 + ::getpid() % 900000);
    previous_ = folder_.parent_path() / previousName_;
    fs::remove_all(previous_);
    fs::create_directories(previous_);
  }
  void TearDown() override {
    fs::remove_all(previous_);
    ProgramFolder::TearDown();
  }
  // From the main menu into option `n` of the maintenance menu.
  static void maintenance(TmuxSession& t, const std::string& n) {
    t.literal("3");
    ASSERT_TRUE(t.waitFor(" 3.- MANTENIMIENTO DE FICHEROS "));
    t.literal(n);
  }
  std::string previousName_;
  fs::path previous_;
};

TEST_F(MaintenanceMenu, LastYearsOfficeIsTakenOverAndItsCompaniesOpen) {
  const std::string made = mx::e2e::detail::run("/usr/bin/python3 '" MX_SOURCE_DIR
                                                "/tests/utilities/previous_office.py' '" +
                                                previous_.string() + "' 2>&1");
  ASSERT_EQ(made, "");
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  maintenance(t, "4");
  ASSERT_TRUE(t.waitFor(" 3.4.- RECUPERAR DATOS DE 2018 "));
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ DIRECTORIO ?"));
  choose(t, previousName_);
  ASSERT_TRUE(t.waitFor("SOCEMPRE.DBF\" y")) << t.row(16);
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 3.- MANTENIMIENTO DE FICHEROS ")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "2");
  ASSERT_TRUE(rowShows(t, 1, 4, "Empresa    :   2 EMPRESA 002 SL")) << t.row(23);
  t.literal("-");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "3");
  ASSERT_TRUE(t.waitFor("¡ NO EXISTE !")) << "the deleted company of last year stays out";
  EXPECT_TRUE(fs::exists(folder_ / "LIBROS.DBF"));
}

TEST_F(MaintenanceMenu, RebuildFreesAMarkedCompanyAndDeleteRemovesOne) {
  storeCompanies({{7, "SIETE SA"}, {8, "OCHO SL"}});
  {
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    empre->go(empre->recordCount() - 1);
    empre->lockRecord();
    empre->put("CARACTER", "R ");
    empre->unlockAll();
  }
  TmuxSession t(folder_, command());
  ASSERT_TRUE(reachMainMenu(t));
  maintenance(t, "1");
  ASSERT_TRUE(t.waitFor(" 3.1.- RESTAURAR INDICES "));
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 3.- MANTENIMIENTO DE FICHEROS "));
  {
    auto empre = mx::platform::Table::open(folder_ / "SOCEMPRE.DBF");
    empre->go(empre->recordCount() - 1);
    EXPECT_EQ(empre->getText("CARACTER"), "  ");
  }
  t.literal("2");
  ASSERT_TRUE(t.waitFor("ELIJA LA EMPRESA DE TRABAJO"));
  choose(t, "8");
  ASSERT_TRUE(t.waitFor("¿ CONTINUAR ?"));
  t.literal("+");
  ASSERT_TRUE(t.waitFor(" 3.- MANTENIMIENTO DE FICHEROS "));
  t.literal("-");
  ASSERT_TRUE(t.waitFor(" MENU DE MERIDAX-19 "));
  t.literal("1");
  ASSERT_TRUE(rowShows(t, 23, 4, "¿ EMPRESA ?"));
  choose(t, "8");
  EXPECT_TRUE(t.waitFor("¡ NO EXISTE !"));
  choose(t, "7");
  EXPECT_TRUE(rowShows(t, 1, 4, "Empresa    :   7 SIETE SA"));
}

}  // namespace
