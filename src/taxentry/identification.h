// Option 1 of the declaration menu: the identification of the declaration in four pages, the
// company record, the list "I2", the characteristics "I3" and the administrators "I4".
#pragma once

namespace mx::taxentry {

// Runs the four pages, stopping at the first one not accepted. For a new company (MNUMERO
// 999) the number is assigned after page 1; MNUMERO is left at 0 when no company was created.
// Deleted records are visible while the pages run (they reuse them) and hidden again on
// every way out.
void ENTRACAR();

}  // namespace mx::taxentry
