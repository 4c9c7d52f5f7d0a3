// The start-up of a run: switches, settings, colours, the title screen, the four tables, the
// run-wide values, and the empty main screen every menu starts from.
#pragma once

#include <filesystem>

namespace mx::app {

// Prepares the run of the program in `folder`. False when the tables cannot be opened (the
// reason has been shown and acknowledged with a key).
bool startUp(const std::filesystem::path& folder);

}  // namespace mx::app
