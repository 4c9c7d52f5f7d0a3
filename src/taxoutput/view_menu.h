// The tax-return view menu "1.8": the pages of the declaration in work on the screen, on the
// printer or in the text file VISSOCIE.TXT, and the way to the submission file.
#pragma once

namespace mx::taxoutput {

void VISUASOC();

}  // namespace mx::taxoutput
