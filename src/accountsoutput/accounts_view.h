// The accounts view (menu 1.9): the pages of the annual accounts of the company in work on
// screen, on the printer or in the text file, and the start of the digital deposit.
#pragma once

#include "accountsoutput/digital_deposit.h"

namespace mx::accountsoutput {

// `writeDeposit` writes DEPOSITO.XML when a digital deposit is chosen.
void VISUACUE(const DepositWriter& writeDeposit);

}  // namespace mx::accountsoutput
