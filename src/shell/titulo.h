// Titled label pages: the title and the 17 label lines of an entry page, read from a block of
// 19 records of the label table (work area TEXTO).
#pragma once

#include <string_view>

#include "platform/table.h"

namespace mx::shell {

// Draws the block of the key (or, with "NO", the block after the last one drawn): its title
// centred on row 3 over a band of "░", its label lines on rows 5 to 21 from column 1. The
// label table is left on the last label line; the current work area is kept. Returns true.
bool F_TITULO(platform::WorkAreas& areas, std::string_view key);

}  // namespace mx::shell
