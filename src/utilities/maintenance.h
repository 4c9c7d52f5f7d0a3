// ENTRAMAN: the four entries of the file maintenance menu (rebuilding the index files,
// deleting a declaration, the configuration and the previous-year import), and the parts of
// them that work on the files alone.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/table.h"

namespace mx::util {

// The company chooser (F_RENTA), which belongs to another feature: the menu passes it in.
using CompanyChooser = std::function<std::string()>;

// Runs the option in MOPCION ("1" to "4") and returns when it ends.
void ENTRAMAN(const CompanyChooser& choose);

// Option 1 on the files: every index file written afresh and every reservation mark cleared.
// The company table is locked whole for one attempt; without that lock each company record is
// tried once, and one held by another user at that moment keeps its mark. Leaves EMPRE
// current and no lock held.
void rebuildIndexes(platform::WorkAreas& areas);
// Option 2 on the files: every section record of company `number` marked deleted, in both
// section tables, then its company record (the reservation of it held by this program is
// let go).
void deleteDeclaration(platform::WorkAreas& areas, int number);
// The marker file SOCSOLO1.POS in `folder` brought in line with MMEMSOLO1: a copy of
// SOCSOLO1.NEG while the setting is "+", no file otherwise. False when the copy cannot be made.
bool syncMarkerFile(const std::filesystem::path& folder);

// The screens of the four options.
void restoreIndexes();
void removeDeclaration(const CompanyChooser& choose);
void configure();
void importPreviousYear();

}  // namespace mx::util
