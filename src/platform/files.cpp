#include "platform/files.h"

#include <system_error>

#include "platform/ascii_case.h"

namespace mx::platform {
std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name) {
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : dir;
  const std::filesystem::path exact = dir / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (equalNoCase(entry, name)) return dir / entry;
  }
  return exact;
}

std::filesystem::path findNoCase(const std::filesystem::path& file) {
  return findNoCase(file.parent_path(), file.filename().string());
}

bool existsNoCase(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(findNoCase(file), ec);
}

}  // namespace mx::platform
