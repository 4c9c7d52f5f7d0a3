// The entry screens of the special regimes: the cooperative's results (section "CO"), and the
// grouping data (section "T2") with the partner list ("T1") of a transparent entity. The
// other-data menu runs them as its options; the liquidation runs them before its own screens.
#pragma once

namespace mx::taxentry {

// The cooperative screen: the accounting result and the corrections split between the
// cooperative and extra-cooperative columns, and the two bases. Saved after an edit, and even
// unrevised when the stored results no longer add up to the accounting result or something
// changed since the last liquidation. False when abandoned.
bool F_SOCCOOPE();

// The grouping data screen; false when abandoned.
bool F_TRANS2();
// The transparency option: the partners' base from the tax base, the grouping data, then
// (unless that was abandoned) the partner list.
void F_SOCTRANS();
// The partner list as the liquidation runs it: from the latest base, saved even unrevised so
// that amounts and percentages follow that base. False when abandoned.
bool partnersForLiquidation();

}  // namespace mx::taxentry
