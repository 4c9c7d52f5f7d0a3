// The balance sheet entry screen: seven two-column pages (three of assets, four of equity and
// liabilities) with their running totals, saved once at the end of the sequence.
#pragma once

#include <string_view>

namespace mx::taxentry {

// Runs the seven pages in order, stopping at the first one abandoned; saves the "B " section
// when some page was accepted after editing.
void ENTRABAL();

// One page (1 to 7) drawn with the label key ("B " for page 1, "NO" for the next blocks).
// False when abandoned. Accepted after editing, its copies replace the working set's arrays
// and M_GRABA becomes true.
bool F_BALA(std::string_view key, int page, bool& M_GRABA);

}  // namespace mx::taxentry
