// ENTRACUE: the menu of the other data of the annual accounts (entry 6 of the declaration
// menu): the notes tables, the management report, the board certificate and the presenter's
// data.
#pragma once

namespace mx::accountsentry {

// Runs the menu for the declaration in work until the user answers "-".
void ENTRACUE();

// What every save of the notes, report and certificate screens does to the company record:
// MEMORIA goes back to "  " (being entered), and the tables are flushed when the settings ask
// for it.
void notesChanged();

}  // namespace mx::accountsentry
