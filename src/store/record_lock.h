// RECLOCK and ADDREC: lock the current record, or append a locked blank record, retrying
// until another user lets go. The first attempt is made at once, each later one after a
// half-second wait; a key pressed during a wait ends that wait early and is consumed.
#pragma once

#include <functional>

#include "platform/table.h"

namespace mx::store {

// Waits up to the given milliseconds between two attempts. The default sleeps; the program
// installs one (shell::keyEndsLockWait) that returns early when a key is pressed and consumes
// that key.
using LockWaitHook = std::function<void(int ms)>;
// Installs the wait; an empty hook puts back the default.
void setLockWaitHook(LockWaitHook hook);

// The loop of both: one attempt at once; then, while waiting without limit (seconds 0) or
// while time is left, an attempt and, when it fails, a half-second wait. With 1 second:
// attempts at 0, 0 and 0.5 seconds, false at 1 second.
bool keepTrying(double seconds, const std::function<bool()>& attempt);

// Seconds: how long to keep trying; 0 means for ever. True when the lock (or the append)
// succeeded; false when the time ran out.
bool RECLOCK(platform::Table& table, double seconds = 2);
bool ADDREC(platform::Table& table, double seconds = 2);
// The same on the current table of the program's work areas.
bool RECLOCK(double seconds = 2);
bool ADDREC(double seconds = 2);

}  // namespace mx::store
