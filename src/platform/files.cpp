#include "platform/files.h"

#include <algorithm>
#include <system_error>

namespace mx::platform {
namespace {
bool sameNoCase(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name) {
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : dir;
  const std::filesystem::path exact = dir / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (sameNoCase(entry, name)) return dir / entry;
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
