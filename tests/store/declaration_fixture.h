// A working folder with the four tables opened in the program's work areas, a virtual console
// that remembers the screen each time a key is read, and the shell, run and working-set
// state at their start-up values: the setting of the chooser, the declaration menu and the
// screens of a declaration.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../shell/shell_fixture.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "platform/virtual_console.h"
#include "register/company_chooser.h"
#include "shell/state.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store_fixture.h"

namespace mx::store::testing {

// The screen as it stood each time the program waited for a key, and the message line of
// those moments from column 4 (UTF-8, trailing blanks removed) with columns 17 to 19, where
// the number prompts put their field, blanked.
class RecordingConsole : public platform::VirtualConsole {
 public:
  std::vector<std::vector<std::string>> screens;  // code page 850 rows
  std::vector<std::string> prompts;

  // Part of a row of the screen of wait `i`, as UTF-8.
  std::string shot(std::size_t i, int r, int col = 0, int width = kCols) const {
    return platform::toUtf8(screens.at(i).at(r).substr(col, width));
  }

 protected:
  std::optional<int> nextKey(int timeoutMs) override {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) rows.push_back(text(r));
    screens.push_back(rows);
    std::string line = text(23, 4, 75);
    line.replace(13, 3, "   ");
    std::string prompt = platform::toUtf8(line);
    prompt.erase(prompt.find_last_not_of(' ') + 1);
    prompts.push_back(prompt);
    return VirtualConsole::nextKey(timeoutMs);
  }
};

// Gives page 1 of an index file more keys than a page can hold, as a damaged file would: the
// next read of the index through it fails.
inline void damageIndex(const std::filesystem::path& ndx) {
  std::fstream f(ndx, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(512);
  f.write("\xff\x7f\0\0", 4);
}

struct Company {
  int number;
  std::string name;
  std::string caracter = "  ";
  bool deleted = false;
  std::string estado = "  ", cuenta = "  ", memoria = "  ";
};

class DeclarationTest : public shell::testing::StartUpTestOn<RecordingConsole> {
 protected:
  void SetUp() override {
    StartUpTestOn::SetUp();
    writeShippedFiles(folder.path());
    std::string failure;
    ASSERT_TRUE(openTables(areas(), folder.path(), failure)) << failure;
    store::runState().MPANTAMENU = con.save(0, 0, 24, 79);
  }

  platform::Table& empre() { return areas()["EMPRE"]; }
  platform::Table& datos() { return areas()["DATOS"]; }
  platform::Table& carac() { return areas()["CARAC"]; }

  void addCompany(const Company& c) {
    platform::Table& t = empre();
    t.appendBlank();
    t.put("NUMERO", static_cast<double>(c.number));
    t.put("NOMBRE", c.name);
    t.put("CARACTER", c.caracter);
    t.put("ESTADO", c.estado);
    t.put("CUENTA", c.cuenta);
    t.put("MEMORIA", c.memoria);
    if (c.deleted) t.markDeleted();
    t.unlockAll();
  }

  // The company table as another copy of the program opens it: its locks are not ours.
  std::unique_ptr<platform::Table> otherUser(const std::string& table = "SOCEMPRE") {
    auto t = platform::Table::open(folder.path() / (table + ".DBF"));
    t->attachIndex(folder.path() / (table + ".NDX"));
    return t;
  }

  // CARACTER of a company as stored on disk (deleted records included).
  std::string caracterOnDisk(int number) {
    auto t = otherUser();
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
      t->go(r);
      if (static_cast<int>(t->getNumber("NUMERO")) == number) return t->getText("CARACTER");
    }
    return "missing";
  }

  ScratchFolder folder;
};

// The chooser as the main menu's option 1 calls it, with "(+) Alta" offered.
class ChooserTest : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    shell::shellState().MOPCION = "1";
    shell::shellState().MMENSAJE = "(+) Alta ";
  }
  // Runs the chooser until it returns or the keys run out ("" then).
  std::string run(const std::string& keys) {
    con.type(platform::toCp850(keys));
    try {
      return reg::F_RENTA();
    } catch (const platform::ScriptExhausted&) {
      return "";
    }
  }
};

}  // namespace mx::store::testing
