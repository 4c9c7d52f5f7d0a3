// The reservation of the company in work: "R " in CARACTER of its EMPRE record keeps every
// other user from choosing it. This program holds at most one; the chooser and the creation
// of a company take it, leaving the declaration lets it go, and a ReservationGuard lets it
// go on every other way out (an error or any exception passing through included).
#pragma once

#include <cstdint>

#include "platform/table.h"

namespace mx::store {

// Marks the current record of `table` (EMPRE, its record lock held by the caller) reserved
// and remembers it as the reservation this program holds.
void reserveCurrent(platform::Table& table);
// The EMPRE record of the reservation held; 0 when none is.
std::uint32_t heldReservation();
// Clears the mark of the reservation held under its record's lock, waited for without limit
// as RECLOCK(0) waits, and lets that lock go. Nothing when none is held. A table error is
// thrown on; the reservation then stays held.
void releaseReservation();
// The same for the ways out that must not throw: the lock is tried for about two seconds
// without reading keys, a failure is written to the log and the reservation is forgotten
// either way. True when the mark was cleared (or nothing was held).
bool releaseReservationQuietly() noexcept;
// Forgets the reservation without touching any file (the program's state reset).
void forgetReservation();

// Lets the reservation held go when the scope is left, unless keep() was called: the
// chooser keeps the one it hands to the declaration menu, which lets it go on leaving.
class ReservationGuard {
 public:
  ReservationGuard() = default;
  ~ReservationGuard() {
    if (!kept_) releaseReservationQuietly();
  }
  ReservationGuard(const ReservationGuard&) = delete;
  ReservationGuard& operator=(const ReservationGuard&) = delete;
  void keep() { kept_ = true; }

 private:
  bool kept_ = false;
};

}  // namespace mx::store
