// Row 1 of every screen: the company of the declaration in work, or blanks when none is chosen.
#pragma once

namespace mx::shell {

// "Empresa    : " at column 4, MNUMERO (picture "999") at column 17, MNOMBRE at column 21.
void drawCompanyLine();
// Row 1 from a column to column 78 back to blanks.
void clearCompanyLine(int fromCol = 1);

}  // namespace mx::shell
