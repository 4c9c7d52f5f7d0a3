// F_SOCENTRA: the declaration menu, hub of all work on the company in work; leaving it
// releases the company's reservation.
#pragma once

namespace mx::app {

// Runs the menu for the declaration in work until the user answers "-"; then clears the
// company's CARACTER under its record lock (waited for) and releases every lock of every
// table. A company being created (MNUMERO 999) first goes through its identification. Left
// by an exception, the reservation is let go all the same.
void F_SOCENTRA();

}  // namespace mx::app
