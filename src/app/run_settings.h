// The settings a run starts with: the built-in defaults, the folder's settings file (made on
// the first run from last year's file or from the shipped template) and the forced values.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mx::app {

// Loads the settings of the program in `folder` into store::settings(). Returns the messages
// (code page 850) the start-up shows: a settings file, last year's or the template that is no
// regular file, is too large or cannot be read (the defaults or the next source then serve),
// and a settings file that cannot be written.
std::vector<std::string> loadRunSettings(const std::filesystem::path& folder);

}  // namespace mx::app
