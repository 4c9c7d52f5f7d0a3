// The page bodies of the submission file, one table of fields each, in files by page group.
#pragma once

#include "shell/field_table.h"

namespace mx::taxoutput {

// Identification.
extern const shell::PageTable kPage1;
// Partners, holdings and holders, with further sheets.
extern const shell::PageTable kPage2;
// Balance sheet and profit and loss.
extern const shell::PageTable kPage3, kPage4, kPage5, kPage6, kPage7, kPage8;
// Statement of changes in equity (choice "E " only).
extern const shell::PageTable kPage10, kPage11;
// Special regimes: tax group, reserves and cooperatives, mergers, groupings and joint ventures
// (with further sheets of ten members), joint taxation with the foral territories.
extern const shell::PageTable kPage21, kPage22, kPage23, kPage24, kPage26;
// The payment or refund document.
extern const shell::PageTable kPageD;

}  // namespace mx::taxoutput
