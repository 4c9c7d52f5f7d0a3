// The screen that writes the tax agency's submission file of the company in work and then asks
// whether the return is to be marked as filed.
#pragma once

#include <span>
#include <string_view>

#include "taxoutput/submission_file.h"

namespace mx::taxoutput {

// INTDIREC: the screen for the page choice "P " (without the statement of changes in equity)
// or "E " (with it). A blank answer writes the file; "-" does not. The marking question follows
// unless the file could not be written: that is shown and ESTADO is left as it was.
void INTDIREC(std::string_view choice);
// The same screen writing `pages` in place of the whole list of the choice.
void INTDIREC(std::string_view choice, std::span<const SubmissionPage> pages);

}  // namespace mx::taxoutput
