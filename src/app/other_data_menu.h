// ENTRASOC: the menu of the other data of the tax return (entry 1.5 of the declaration
// menu), which opens the participation lists with the group and merger screens, the
// carry-forward screens, the related-party list and the computation.
#pragma once

namespace mx::app {

// Runs the menu for the declaration in work until the user answers "-".
void ENTRASOC();

// Option 8 of the menu: the tax-base chain and, when it was confirmed to the end, the
// liquidation.
void runComputation();

}  // namespace mx::app
