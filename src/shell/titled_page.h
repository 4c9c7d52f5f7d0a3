// Titled label pages: an entry screen's title and label lines drawn from a block of 19
// records of the text table (title, one record never shown, 17 label lines).
#pragma once

#include <string_view>

namespace mx::shell {

// Draws the block of `key`, or with "NO" the block that follows the last one drawn: the
// title centred on row 3 over the shaded band, the label lines on rows 5 to 21 from
// column 1. Leaves the text table on the block's last line; returns true.
bool F_TITULO(std::string_view key);

}  // namespace mx::shell
