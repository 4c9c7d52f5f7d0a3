// The figures of the deposit file: the distribution of the result, the balance sheet and the
// profit and loss account under their codes, current year first, then the previous year under
// the same codes followed by 9.
#pragma once

#include <string>

#include "platform/money.h"
#include "store/working_set.h"

namespace mx::accountsoutput {

// The distribution of the result (A_DIST1, then A_DIST2), then the notes figure of the current
// year (`notesCurrent`) and of the previous year (`notesPrevious`).
void XMLDISTR(std::string& out, const store::WorkingSet& ws, platform::Money notesCurrent,
              platform::Money notesPrevious);
// The balance sheet: assets then equity and liabilities of the current year, then the same of
// the previous year.
void XMLBALAN(std::string& out, const store::WorkingSet& ws);
// The profit and loss account of the current year, then of the previous year.
void XMLRESUL(std::string& out, const store::WorkingSet& ws);

}  // namespace mx::accountsoutput
