// Page 1 of the identification: the company record (tax office, tax period, NIF and name,
// address, registry data), entered through working copies and saved to the company record.
#pragma once

namespace mx::taxentry {

// Runs page 1 for the declaration in work, or for a new company when MNUMERO is 999 (the number
// is then assigned once the page is accepted). True when the page was accepted (saved or
// unchanged); false when it was abandoned, discarded, or the new company was not created.
bool F_DATOS1();

}  // namespace mx::taxentry
