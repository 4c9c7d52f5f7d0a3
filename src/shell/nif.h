// The control letter of a Spanish national identity number (NIF).
#pragma once

#include <string>

namespace mx::shell {

// Completes a NIF typed as its digits: the number right-aligned in nine characters followed
// by its letter. True when the text needs no change (already complete, or not starting with a
// number, as company and foreigner numbers do); false when it was completed or corrected, so
// that the field stays open showing the new value. A number of more than nine digits is no
// NIF: it is left as typed and refused.
bool F_NIF(std::string& nif);

}  // namespace mx::shell
