// Open-file-description locks (Linux F_OFD_SETLK) at the byte offsets xBase runtimes use for
// table sharing: the append byte, one byte per record, and the whole-table range.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace mx::platform {

inline constexpr off_t kLockBase = 1'000'000'000;
inline constexpr off_t kAppendLockOffset = kLockBase;
inline constexpr off_t kTableLockOffset = kLockBase + 1;
inline constexpr off_t kTableLockLength = 1'000'000'000;
inline constexpr off_t recordLockOffset(std::uint32_t recno) {
  return kLockBase + recno;
}

// Locks of the program's own agreements between its copies lie beyond every range xBase
// runtimes use (theirs end at 2,000,000,001), so that no other tool ever meets them.
inline constexpr off_t kOwnLockBase = 3'000'000'000;

enum class LockResult { Held, Busy, Failed };

// Takes an exclusive lock on [start, start + length). With wait false one attempt is made
// (Busy when another description holds a conflicting lock); with wait true the call blocks.
// Failed means the system refused the call (errno tells why).
LockResult ofdLock(int fd, off_t start, off_t length, bool wait);
// The same with a shared lock: only an exclusive lock of another description conflicts.
LockResult ofdLockShared(int fd, off_t start, off_t length, bool wait);
// Releases this description's locks on the range; false when the system refused.
bool ofdUnlock(int fd, off_t start, off_t length);

}  // namespace mx::platform
