// Opens arbitrary bytes as a table, reads every field of every record, then appends and writes
// a record: a damaged file must give a TableError, never a crash, a hang or a read outside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/table.h"

using mx::platform::FieldType;
using mx::platform::Table;
using mx::platform::TableError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("dbf_open_fuzz." + std::to_string(::getpid()) + ".dbf");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto table = Table::open(file);
    int steps = 0;
    for (table->goTop(); !table->eof() && steps < 1000; table->skip(), ++steps) {
      const auto& fields = table->fields();
      for (int i = 1; i <= static_cast<int>(fields.size()); ++i) {
        (void)table->getText(i);
        switch (fields[static_cast<std::size_t>(i - 1)].type) {
          case FieldType::Numeric:
            (void)table->getNumber(i);
            break;
          case FieldType::Date:
            (void)table->getDate(i);
            break;
          case FieldType::Logical:
            (void)table->getLogical(i);
            break;
          case FieldType::Character:
            break;
        }
      }
      (void)table->deleted();
    }
    table->goBottom();
    table->skip(-1);
    // A table that opens must also take an append and writes of every field.
    table->appendBlank();
    const auto& fields = table->fields();
    for (int i = 1; i <= static_cast<int>(fields.size()); ++i) {
      switch (fields[static_cast<std::size_t>(i - 1)].type) {
        case FieldType::Character:
          table->put(i, "TEXTO");
          break;
        case FieldType::Numeric:
          table->put(i, 1.0);
          break;
        case FieldType::Date:
          table->put(i, mx::platform::Date::fromYmd(2019, 12, 31));
          break;
        case FieldType::Logical:
          table->put(i, true);
          break;
      }
    }
    table->markDeleted();
    table->go(table->recordCount());
    if (table->getText(1).size() != static_cast<std::size_t>(fields[0].length)) __builtin_trap();
  } catch (const TableError&) {
  }
  return 0;
}
