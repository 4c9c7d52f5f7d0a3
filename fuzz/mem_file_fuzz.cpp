// Feeds arbitrary bytes to the settings-file reader; what it reads must write back to the very
// records it read, and read back to the same variables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mx::platform;
  const auto vars = decodeMemFile(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string records;
  for (const MemVar& var : vars) records += var.record;
  const std::string written = encodeMemFile(vars);
  if (written != records + '\x1A') std::abort();
  const auto again = decodeMemFile(written);
  if (again.size() != vars.size()) std::abort();
  for (std::size_t i = 0; i < vars.size(); ++i) {
    const bool nanNumber = std::holds_alternative<double>(vars[i].value) &&
                           std::get<double>(vars[i].value) != std::get<double>(vars[i].value);
    if (again[i].name != vars[i].name.substr(0, 10)) std::abort();
    if (!nanNumber && again[i].value != vars[i].value) std::abort();
    if (again[i].record != vars[i].record) std::abort();
  }
  return 0;
}
