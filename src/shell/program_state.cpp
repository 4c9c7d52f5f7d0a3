/*
 * Puts all program-wide state back to its start-up values in one call. It resets forms, shell and
 * output state, run state and reservation, tables, working set and settings, then sets
 * deleted-record hiding and installs the lock-wait hook.
 */
#include "shell/program_state.h"

#include "platform/console.h"
#include "platform/table.h"
#include "shell/form.h"
#include "shell/output_state.h"
#include "shell/state.h"
#include "store/record_lock.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::shell {

void keyEndsLockWait(int ms) {
  platform::console().readKey(ms);
}

void resetProgramState() {
  resetForms();
  resetShellState();
  resetOutputState();
  store::resetRunState();
  store::forgetReservation();
  store::areas().closeAll();
  store::workingSet().reset();
  store::settings().reset();
  platform::Table::setDeletedHidden(true);
  store::setLockWaitHook(keyEndsLockWait);
}

}  // namespace mx::shell
