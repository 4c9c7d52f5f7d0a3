// A working folder for the list editor's screen tests: the four tables open in the program's
// work areas, header blocks in the text table, company 7 in work with its states closed,
// and a virtual console with the shell at its start-up state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "company_fixture.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/list_records.h"
#include "store/record_lock.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/list_editor.h"

namespace mx::taxentry::testing {

// A 78-character record text with pieces at 1-based positions.
inline std::string record(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line(78, ' ');
  for (const auto& [from, text] : pieces) line.replace(from - 1, text.size(), text);
  return line;
}

// Keys to type: a key code, or a text typed character by character.
using Keys = std::vector<std::variant<int, std::string>>;

class ListEditorTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    store::testing::writeShippedFiles(folder.path());
    writeHeaders();
    openWithCompany({{"ESTADO", "- "}, {"CUENTA", "- "}, {"MEMORIA", "- "}});
  }
  platform::Table& carac() { return store::areas()["CARAC"]; }

  void addList(const char* code, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
      ASSERT_TRUE(store::ADDREC(carac(), 0));
      carac().put("EMPRESA", static_cast<double>(kCompany));
      carac().put("APARTADO", code);
      carac().put("TEXTO", line);
      carac().unlockAll();
    }
  }

  // The list's records as the table holds them: text and deletion mark.
  std::vector<std::pair<std::string, bool>> stored(const char* code) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& r : store::readListRecords(carac(), kCompany, code))
      out.emplace_back(r.text, r.deleted);
    return out;
  }

  // Types the keys (strings are typed character by character) and runs the editor; every
  // key must be used.
  bool run(const char* code, const char* textKey, const Keys& keys, bool saveAlways = false) {
    type(keys);
    const bool result = F_ENTRA(code, textKey, saveAlways);
    EXPECT_EQ(con.keysLeft(), 0u) << "keys left unused";
    return result;
  }

  // Types the keys and runs the editor until it waits for a key the script does not have:
  // the screen then shows the editor at that point.
  void runUntilWaiting(const char* code, const char* textKey, const Keys& keys) {
    type(keys);
    EXPECT_THROW(F_ENTRA(code, textKey), platform::ScriptExhausted);
  }

  // A new screen and the shell at its start-up state, for the next case of a table.
  void freshScreen() {
    con = platform::VirtualConsole();
    shell::resetForms();
    shell::resetShellState();
    store::workingSet().reset();
  }

 private:
  void type(const Keys& keys) {
    for (const auto& k : keys) {
      if (const int* code = std::get_if<int>(&k))
        con.type(*code);
      else
        con.type(std::get<std::string>(k));
    }
  }

  // One header block per list key, in key order: a title, the hidden record, a caption on
  // row 5 and blank label lines (the list rows).
  void writeHeaders() {
    const auto file = folder.path() / "SOCTEXTO.DBF";
    platform::Table::create(file, store::textoFields());
    auto texto = platform::Table::open(file);
    for (const char* key : {"I ", "PA", "PA", "TF", "TF", "VI"}) {
      for (int i = 1; i <= 19; ++i) {
        texto->appendBlank();
        texto->put("CLAVE", key);
        if (i == 1) texto->put("TEXTO", std::string("LISTA ") + key + std::to_string(++blocks_));
        if (i == 3) texto->put("TEXTO", "CABECERA");
      }
    }
    texto->unlockAll();
  }
  int blocks_ = 0;
};

}  // namespace mx::taxentry::testing
