// The reservation of the company in work: "R " in CARACTER of its EMPRE record keeps every
// other user from choosing it. This program holds at most one; the chooser and the creation
// of a company take it, leaving the declaration lets it go, and a ReservationGuard lets it
// go on every other way out (an error or any exception passing through included).
// While it holds a company the program also holds an exclusive lock of its own on that
// company's byte of SOCEMPRE.DBF (reservationLockOffset), which the system drops when the
// process ends however it ends: a mark "R " whose byte nobody holds was left by a copy that is
// gone.
#pragma once

#include <cstdint>

#include "platform/ofd_lock.h"
#include "platform/table.h"

namespace mx::store {

// The byte of company `number` (1..998) in the program's own lock range; the byte of number 0
// is the in-use byte of in_use.h.
inline constexpr std::int64_t reservationLockOffset(int number) {
  return platform::kOwnLockBase + number;
}

// Marks the current record of `table` (EMPRE, its record lock held by the caller) reserved
// and remembers it as the reservation this program holds.
void reserveCurrent(platform::Table& table);
// True when the current record of `table` (EMPRE) is marked "R " by a copy that is gone:
// nobody holds its company's byte. The byte is then held by this program, which goes on to
// take the reservation over with reserveCurrent (the mark itself is left as it is).
bool reservationAbandoned(platform::Table& table);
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
