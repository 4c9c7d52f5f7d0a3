// A working folder for the entry screens of the tax return: the four tables (the shipped label
// table among them) opened in the program's work areas, company 7 in work with its state
// fields set, an empty working set, and the virtual console.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "company_fixture.h"
#include "platform/virtual_console.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::taxentry::testing {

namespace fs = std::filesystem;
using namespace platform::literals;
using platform::Money;

class EntryTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    const fs::path dir = folder.path();
    platform::Table::create(dir / "SOCEMPRE.RES", store::empreFields());
    platform::Table::create(dir / "SOCCARAC.RES", store::caracFields());
    platform::Table::create(dir / "SOCDATOS.RES", store::datosFields());
    fs::copy_file(fs::path(MX_DIST_DIR) / "SOCTEXTO.DBF", dir / "SOCTEXTO.DBF");
    openWithCompany({{"NOMBRE", "LIBRERIA DEL PUERTO SL"},
                     {"ESTADO", "L "},
                     {"CUENTA", "- "},
                     {"MEMORIA", "+ "}});
  }

  // Runs a screen until it returns; false when it was still waiting for a key when the
  // script ran out.
  template <typename Screen>
  bool runUntilKeysRunOut(Screen screen) {
    try {
      screen();
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
    return true;
  }

  // The 13 characters of an amount at column 49 (current year) or 65 (previous year).
  std::string amount(int r, int col) const { return row(r, col, 13); }

  std::vector<store::SectionValues> section(std::string_view code, int records) {
    return store::readNumeric(store::areas()["DATOS"], kCompany, code, records);
  }
  // How many records the section has.
  int recordsOf(std::string_view code) {
    platform::Table& datos = store::areas()["DATOS"];
    const std::string key = store::sectionKey(kCompany, code);
    int n = 0;
    for (bool on = datos.seek(key); on; on = !datos.eof() && datos.currentKey() == key) {
      ++n;
      datos.skip(1);
    }
    return n;
  }
  // The bytes of every table and index file of the folder.
  std::map<std::string, std::string> folderBytes() const {
    std::map<std::string, std::string> bytes;
    for (const auto& e : fs::directory_iterator(folder.path())) {
      std::ifstream in(e.path(), std::ios::binary);
      bytes[e.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return bytes;
  }
};

}  // namespace mx::taxentry::testing
