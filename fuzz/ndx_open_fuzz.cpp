// Feeds arbitrary bytes to the index reader as a file: open, seek, walk both ways, list and
// change it. Only TableError may come out; the walks are bounded so a hang shows as a timeout.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ndx_index.h"

namespace {

const std::filesystem::path& scratchFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("ndx_open_fuzz_" + std::to_string(::getpid()) + ".ndx");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mx::platform::NdxIndex;
  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto ix = NdxIndex::open(scratchFile());
    std::string probe = ix->keyType() == mx::platform::KeyType::Numeric
                            ? mx::platform::numericKey(7)
                            : std::string("  7");
    ix->seek(probe);
    ix->next();
    ix->prev();
    int steps = 0;
    for (auto r = ix->first(); r && steps < 5000; r = ix->next()) ++steps;
    for (auto r = ix->last(); r && steps < 10000; r = ix->prev()) ++steps;
    ix->entries();
    ix->insert(probe, 12345);
    ix->remove(probe, 12345);
    ix->entries();
  } catch (const mx::platform::TableError&) {
  }
  return 0;
}
