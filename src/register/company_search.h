// F_LOCA: the search window of the company chooser, listing the companies whose names begin
// with the typed text, five per page.
#pragma once

#include <string_view>

namespace mx::reg {

// Opens the window " LOCALIZACION DE <kind> " and lists the matches of the name typed; the
// window stays open for the chooser to close after its next answer, unless the user left
// the name with Esc (the window is then closed here). Returns true.
bool F_LOCA(std::string_view kind);

}  // namespace mx::reg
