// The program-wide state back to its start-up values: one reset used by the start-up and by
// every test fixture, so that nothing one run or one test leaves behind reaches the next.
#pragma once

namespace mx::shell {

// The wait between two lock attempts the program installs (RECLOCK, ADDREC): it ends early
// when a key is pressed, and that key is consumed.
void keyEndsLockWait(int ms);

// No form pending and no hot keys, an empty window stack, the run values of a new run (no
// declaration in work, no reservation held), a new-company working set, default settings,
// every table closed, deleted records hidden, and keyEndsLockWait as the lock wait.
void resetProgramState();

}  // namespace mx::shell
