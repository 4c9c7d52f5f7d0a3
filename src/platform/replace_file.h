// Writing a file whole: the bytes go to a temporary file in the same folder, which is then
// renamed over the target, so readers see the old file or the new one, never half of one.
#pragma once

#include <filesystem>
#include <string_view>

namespace mx::platform {

// Throws TableError Io (naming `file`) when the file cannot be written.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace mx::platform
