// The saves of the balance sheet, the profit and loss and the changes in equity screens:
// their lines written into the "B ", "PE" and "EC" section records, then the company's state
// fields set back to "being entered" and the tables flushed when the settings ask for it.
#pragma once

#include <vector>

#include "platform/table.h"
#include "store/sections.h"
#include "store/working_set.h"

namespace mx::taxentry {

// The four "B " records: assets and equity and liabilities of the current year, then of the
// previous year.
void saveBalance(platform::WorkAreas& areas, int company, const store::WorkingSet& ws);
// The result of the year into slot 10 of "B " records 2 and 4 (records 1 and 3 are only
// made to exist), then the two "PE" records: lines in slots 1 to 50, distribution in 51 to 63.
void saveProfitAndLoss(platform::WorkAreas& areas, int company, const store::WorkingSet& ws);
// The four "EC" records of the statement of changes in equity.
void saveEquity(platform::WorkAreas& areas, int company,
                const std::vector<store::SlotWrite>& records);

}  // namespace mx::taxentry
