// Imports last year's office with one of its three tables made of arbitrary bytes (the first
// byte says which): a damaged table must give a TableError, never a crash, a hang or a read
// outside it, and then leave no new file in this year's folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/table.h"
#include "store/tables.h"
#include "utilities/year_import.h"

namespace fs = std::filesystem;
using mx::platform::Table;
using mx::platform::TableError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const fs::path base =
      fs::temp_directory_path() / ("year_import_fuzz." + std::to_string(::getpid()));
  const fs::path previous = base / "ZEVA18";
  const fs::path work = base / "VUZE19";
  fs::remove_all(base);
  fs::create_directories(previous);
  fs::create_directories(work);
  Table::create(previous / "SOCEMPRE.DBF", mx::store::empreFields());
  Table::create(previous / "SOCCARAC.DBF", mx::store::caracFields());
  Table::create(previous / "SOCDATOS.DBF", mx::store::datosFields());
  const char* const names[] = {"SOCEMPRE.DBF", "SOCCARAC.DBF", "SOCDATOS.DBF"};
  {
    std::ofstream out(previous / names[data[0] % 3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  try {
    mx::util::importTables(previous, work);
  } catch (const TableError&) {
    if (!fs::is_empty(work)) std::abort();
  }
  return 0;
}
