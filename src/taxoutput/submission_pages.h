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
// Corrections to the accounting result and the tax base; the liquidation.
extern const shell::PageTable kPage12, kPage13, kPage14, kPage4B;
// Negative bases and amounts carried forward; deductions carried forward and of the year.
extern const shell::PageTable kPage15, kPage16, kPage6B, kPage17, kPage18, kPage8B;
// Capped deductions and distribution of the result; net financial expenses; A6 reserves.
extern const shell::PageTable kPage19, kPage20, kPage2B;
// Special regimes: tax group, reserves and cooperatives, mergers, groupings and joint ventures
// (with further sheets of ten members), joint taxation with the foral territories.
extern const shell::PageTable kPage21, kPage22, kPage23, kPage24, kPage26;
// The payment or refund document.
extern const shell::PageTable kPageD;

}  // namespace mx::taxoutput
