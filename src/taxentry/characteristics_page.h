// Page 3 of the identification: the characteristics of the declaration (section "I3") with the
// regime, its options, staff figures, signing date and explanatory text; saving it updates the
// regime variables of the working set.
#pragma once

#include "platform/table.h"
#include "taxentry/characteristics.h"

namespace mx::taxentry {

// Reads the company's "I3" records from the table (deleted records visible: a deleted text
// line reads blank). Without a first record, or when its date is 30-03-2020, the carried
// M_HOJASREG is "8   " and the signing date 30-03-2020.
Characteristics loadCharacteristics(platform::Table& carac, int company);
// Writes the records: the first two, then one per non-blank text line, reusing (and
// recalling) the company's "I3" records in order and appending the missing ones; the "I3"
// records left over are marked deleted.
void saveCharacteristics(platform::Table& carac, int company, const Characteristics& values);

// Runs page 3 for the declaration in work. True when accepted (saved or unchanged), false
// when abandoned or discarded.
bool F_DATOS3();

}  // namespace mx::taxentry
