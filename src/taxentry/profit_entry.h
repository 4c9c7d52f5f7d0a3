// The profit and loss entry screen: six two-column pages of lines with their running totals,
// then the distribution of the result, saved once at the end of the sequence.
#pragma once

#include <string_view>

namespace mx::taxentry {

// Runs the six profit and loss pages and the distribution page in order, stopping at the
// first one abandoned; saves the result of the year into the balance sheet and the "PE"
// section when some page was accepted after editing.
void ENTRAPER();

// One profit and loss page (1 to 6) drawn with the label key ("PE" for page 1, then "NO").
// False when abandoned. Accepted after editing, the lines replace the working set's, the
// result of the year is carried into the balance sheet and the distributions, and M_GRABA
// becomes true.
bool F_PERD(std::string_view key, int page, bool& M_GRABA);

// The distribution of the result of both years, drawn with the label key. False when
// abandoned; accepted after editing, it replaces the working set's and M_GRABA becomes true.
bool F_DISTR(std::string_view key, bool& M_GRABA);

}  // namespace mx::taxentry
