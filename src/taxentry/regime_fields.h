// The fields of the regime part of the characteristics page: the regime code with its table
// window, the transparency and cooperative windows it opens for regimes "3" and "4", and the
// check of the option fields.
#pragma once

#include <string>
#include <string_view>

#include "taxentry/characteristics.h"

namespace mx::taxentry {

// The page's working copy and whether the regime table window is open (the field's
// pre-condition opens it, its check or the end of the group closes it).
struct RegimeEntry {
  Characteristics& values;
  bool tableOpen = false;
};

// Pre-condition of the regime field: the help text and the table of regimes.
bool F_WHEREGIM(RegimeEntry& entry);
// Check of the regime field: a digit; regimes "3" and "4" must be completed in their window.
bool F_VALREGIM(RegimeEntry& entry);
// Closes the regime table window when a way out of the field left it open.
void closeRegimeTable(RegimeEntry& entry);
// Check of an option field: kind "1" blank or "+"; kind "3" blank, "1" or "2".
bool F_REGIM(std::string_view kind, const std::string& value);
// The transparency window (regime "3"): kind of entity; false when abandoned.
bool F_REGTRANS(Characteristics& values);
// The cooperative window (regime "4"): class and tax rate; false when abandoned.
bool F_REGCOOPE(Characteristics& values);

}  // namespace mx::taxentry
