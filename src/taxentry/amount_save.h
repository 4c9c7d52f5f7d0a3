// The saves of the balance sheet and the profit and loss screens: their lines written into
// the "B " and "PE" section records, then the company's state fields set back to "being
// entered" and the tables flushed when the settings ask for it.
#pragma once

#include "platform/table.h"
#include "store/working_set.h"

namespace mx::taxentry {

// The four "B " records: assets and equity and liabilities of the current year, then of the
// previous year.
void saveBalance(platform::WorkAreas& areas, int company, const store::WorkingSet& ws);
// The result of the year into slot 10 of "B " records 2 and 4 (records 1 and 3 are only
// made to exist), then the two "PE" records: lines in slots 1 to 50, distribution in 51 to 63.
void saveProfitAndLoss(platform::WorkAreas& areas, int company, const store::WorkingSet& ws);

}  // namespace mx::taxentry
