// A working folder made from the shipped files (the label table as built from data/labels and
// the empty templates), opened in the program's work areas with deleted records visible as
// during the identification pages, and a virtual console; helpers to add a company.
#pragma once

#include <filesystem>
#include <string>

#include "../platform/table_test_support.h"
#include "../shell/shell_fixture.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::taxentry::testing {

class IdentTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    shell::testing::ShellTest::SetUp();
    for (const char* name : {"SOCTEXTO.DBF", "SOCEMPRE.RES", "SOCCARAC.RES", "SOCDATOS.RES"})
      std::filesystem::copy_file(std::filesystem::path(MX_DIST_DIR) / name, dir / name);
    platform::Table::setDeletedHidden(false);
    std::string failure;
    ASSERT_TRUE(store::openTables(store::areas(), dir.path(), failure)) << failure;
  }
  void TearDown() override {
    platform::Table::setDeletedHidden(true);
    shell::testing::ShellTest::TearDown();
  }

  platform::Table& empre() { return store::areas()["EMPRE"]; }
  platform::Table& carac() { return store::areas()["CARAC"]; }

  // Appends company `number` and makes it the declaration in work, as the chooser leaves it.
  void addCompany(int number, const std::string& name) {
    platform::Table& t = empre();
    t.appendBlank();
    t.put("NUMERO", static_cast<double>(number));
    t.put("NOMBRE", name);
    t.put("NIF", "B12345678");
    t.put("PERINI", platform::Date::fromYmd(2019, 1, 1));
    t.put("PERFIN", platform::Date::fromYmd(2019, 12, 31));
    t.put("PERIODO", "1");
    t.put("ESTADO", "- ");
    t.put("CUENTA", "- ");
    t.put("MEMORIA", "+ ");
    t.put("CARACTER", "R ");
    t.put("JURIDICA", "+");
    store::RunState& run = store::runState();
    run.MNUMERO = number;
    run.MREGISLIS = t.recno();
    run.MNOMBRE = t.getText("NOMBRE");
    t.unlockAll();
  }

  platform::testing::TempDir dir;
};

}  // namespace mx::taxentry::testing
