// The line-list editor: one editor for every list of the return kept as text records
// (I2, I4, P1, P2, T1, VI), ten entries on screen, reviewed, edited row by row and written
// back over the list's own records.
#pragma once

#include <string_view>

namespace mx::taxentry {

// Edits the list `code` of the company in work under the header block `textKey` of the text
// table ("NO": the block after the last one drawn). True when the user confirmed, false when
// the user discarded ("-") or pressed Esc while editing; nothing is written then. The list
// is written when it was edited, or always with `saveAlways`.
bool F_ENTRA(std::string_view code, std::string_view textKey, bool saveAlways = false);

}  // namespace mx::taxentry
