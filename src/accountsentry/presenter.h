// The presenter's data (entry 1.6.4): name and address of whoever files the accounts at the
// registry, kept once for all companies in the settings file (MMEMPRE... variables).
#pragma once

#include <filesystem>

namespace mx::accountsentry {

// Shows the presenter's data (edit mode when no name is stored). Accepted after a change,
// the variables are set and the settings file `settingsFile` is written; when it cannot be
// written the user is told, and the values stay set for the next save of the settings.
void presenterData(const std::filesystem::path& settingsFile);

}  // namespace mx::accountsentry
