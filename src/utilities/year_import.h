// Starting the new tax year from last year's installation: the companies with their periods
// moved on a year, the identification and text sections, and last year's figures moved to the
// previous-year records of this year's sections. Everything new is built beside this year's
// files under temporary names and moved into place only when all of it is complete.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace mx::util {

// The folder of last year's installation named at the "¿ DIRECTORIO ?" prompt: a plain folder
// name beside the working folder `folder` (found in any letter case). Nothing for a blank
// name, one with "/", "\" or "..", or one naming the working folder itself.
std::optional<std::filesystem::path> previousYearFolder(const std::filesystem::path& folder,
                                                        std::string_view name);
// True when the folder holds the three tables the import needs.
bool previousYearComplete(const std::filesystem::path& previous);

// Builds SOCEMPRE, SOCCARAC and SOCDATOS with their index files, and LIBROS, from the tables
// of `previous` (records marked deleted left out), and moves them over those of `folder`.
// Throws platform::TableError when a table of last year cannot be read or a file cannot be
// written; nothing in `folder` has then changed. The caller holds the tables alone and opens
// them again afterwards.
void importTables(const std::filesystem::path& previous, const std::filesystem::path& folder);

}  // namespace mx::util
