// The joint-taxation table of a company taxed jointly by the State and the foral territories:
// the share of each territory in the payments and withholdings of the return, read by page 26
// of both the view and the submission file.
#pragma once

#include <array>

#include "platform/money.h"
#include "store/sections.h"

namespace mx::taxoutput {

// AG 1 to AG 65 (element 0 is not used). Read as 10 rows of 5, row i holds AG i, AG (i + 10),
// AG (i + 20) (foral territories 1 to 3), AG (i + 30) (territory 4, the remainder) and
// AG (i + 48) (the foral total).
using JointTaxation = std::array<platform::Money, 66>;

// F_GRUPO11: the table from the records of sections TR, L5 and L6 (zeros for a missing one).
JointTaxation F_GRUPO11(const store::SectionValues& tr, const store::SectionValues& l5,
                        const store::SectionValues& l6);

}  // namespace mx::taxoutput
