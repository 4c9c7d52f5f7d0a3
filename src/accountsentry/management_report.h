// The management report (entry 1.6.2): eight free lines of the report (section IG), under the
// captions of the label block "IG" and two figures of the profit and loss account.
#pragma once

namespace mx::accountsentry {

inline constexpr int kReportLines = 8;
inline constexpr int kReportWidth = 60;

// Shows the report of the company in work (edit mode when it has none) and saves it when it
// is accepted after editing; the save sets MEMORIA back to "  ".
void managementReport();

}  // namespace mx::accountsentry
