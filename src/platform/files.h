// File names in the working folder, matched without regard to letter case.
#pragma once

#include <filesystem>
#include <string_view>

namespace mx::platform {

// The existing entry of `dir` whose name equals `name` in any letter case (an exact match
// first); when there is none, dir / name, so that a new file gets the case the system gives.
std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name);
// findNoCase on the folder and name of a path.
std::filesystem::path findNoCase(const std::filesystem::path& file);
bool existsNoCase(const std::filesystem::path& file);

}  // namespace mx::platform
