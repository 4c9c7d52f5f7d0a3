// A scratch working folder with the four tables, for the store's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/table.h"
#include "shell/program_state.h"
#include "store/record_lock.h"
#include "store/tables.h"

namespace mx::store::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mxstoreXXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes the three empty templates and a text table of `labels` records into the folder.
inline void writeShippedFiles(const std::filesystem::path& folder, int labels = 19) {
  platform::Table::create(folder / "SOCEMPRE.RES", empreFields());
  platform::Table::create(folder / "SOCCARAC.RES", caracFields());
  platform::Table::create(folder / "SOCDATOS.RES", datosFields());
  platform::Table::create(folder / "SOCTEXTO.DBF", textoFields());
  auto texto = platform::Table::open(folder / "SOCTEXTO.DBF");
  for (int i = 0; i < labels; ++i) {
    texto->appendBlank();
    texto->put("CLAVE", "I ");
    texto->put("TEXTO", "linea " + std::to_string(i + 1));
  }
  texto->unlockAll();
}

// A folder with the four tables opened in their slots.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::resetProgramState();
    // No console in these tests: a lock wait sleeps instead of reading a key.
    setLockWaitHook({});
    writeShippedFiles(folder.path());
    std::string failure;
    ASSERT_TRUE(openTables(areas, folder.path(), failure)) << failure;
  }
  void TearDown() override { areas.closeAll(); }

  platform::Table& datos() { return areas["DATOS"]; }
  platform::Table& carac() { return areas["CARAC"]; }

  ScratchFolder folder;
  platform::WorkAreas areas;
};

}  // namespace mx::store::testing
