// A working folder for the closing step and the accounts data menu: the four tables (the
// shipped label table among them) opened in the program's work areas, company 7 in work with
// the given state fields, and a console that keeps the screen of every wait for a key.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../shell/shell_fixture.h"
#include "../store/declaration_fixture.h"
#include "../store/store_fixture.h"
#include "platform/table.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::accountsentry::testing {

namespace fs = std::filesystem;

struct States {
  std::string estado, cuenta, memoria;
  friend bool operator==(const States&, const States&) = default;
};
inline void PrintTo(const States& s, std::ostream* os) {
  *os << '"' << s.estado << "\" \"" << s.cuenta << "\" \"" << s.memoria << '"';
}

class ClosingTest : public shell::testing::StartUpTestOn<store::testing::RecordingConsole> {
 protected:
  void SetUp() override {
    StartUpTestOn::SetUp();
    const fs::path dir = folder.path();
    platform::Table::create(dir / "SOCEMPRE.RES", store::empreFields());
    platform::Table::create(dir / "SOCCARAC.RES", store::caracFields());
    platform::Table::create(dir / "SOCDATOS.RES", store::datosFields());
    fs::copy_file(fs::path(MX_DIST_DIR) / "SOCTEXTO.DBF", dir / "SOCTEXTO.DBF");
    std::string failure;
    ASSERT_TRUE(store::openTables(store::areas(), dir, failure)) << failure;
    store::runState().MPANTAMENU = con.save(0, 0, 24, 79);
  }

  // Company 7, in work, with its three state fields.
  void company(const States& s, int number = 7) {
    platform::Table& empre = store::areas()["EMPRE"];
    empre.appendBlank();
    empre.put("NUMERO", static_cast<double>(number));
    empre.put("NOMBRE", "SIETE");
    empre.put("ESTADO", s.estado);
    empre.put("CUENTA", s.cuenta);
    empre.put("MEMORIA", s.memoria);
    empre.put("MUNIC", municipality);
    empre.unlockAll();
    store::runState().MNUMERO = 7;
    store::runState().MNOMBRE = "SIETE";
  }

  // The three fields as another copy of the program reads them from the file.
  States onDisk(int number = 7) {
    auto t = platform::Table::open(folder.path() / "SOCEMPRE.DBF");
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
      t->go(r);
      if (static_cast<int>(t->getNumber("NUMERO")) == number)
        return {t->getText("ESTADO"), t->getText("CUENTA"), t->getText("MEMORIA")};
    }
    return {"missing", "", ""};
  }

  platform::Table& datos() { return store::areas()["DATOS"]; }
  platform::Table& carac() { return store::areas()["CARAC"]; }

  store::testing::ScratchFolder folder;
  // The municipality of the companies made by company().
  std::string municipality;
};

}  // namespace mx::accountsentry::testing
