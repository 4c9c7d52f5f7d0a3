/*
 * Wraps Linux open-file-description locks. A single helper fills a struct flock for an absolute
 * byte range and retries fcntl when a signal interrupts it. The public calls turn its outcome into
 * Held, Busy or Failed.
 */
#include "platform/ofd_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace mx::platform {
namespace {
int setLock(int fd, short type, off_t start, off_t length, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  // OFD lock commands require l_pid to be zero; fcntl refuses any other value.
  lock.l_pid = 0;
  int rc;
  do {
    rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (rc == -1 && errno == EINTR);
  return rc;
}
}  // namespace

LockResult ofdLock(int fd, off_t start, off_t length, bool wait) {
  if (setLock(fd, F_WRLCK, start, length, wait) == 0) return LockResult::Held;
  // A conflicting lock may be reported as either EAGAIN or EACCES, so both count as Busy.
  return errno == EAGAIN || errno == EACCES ? LockResult::Busy : LockResult::Failed;
}

LockResult ofdLockShared(int fd, off_t start, off_t length, bool wait) {
  if (setLock(fd, F_RDLCK, start, length, wait) == 0) return LockResult::Held;
  return errno == EAGAIN || errno == EACCES ? LockResult::Busy : LockResult::Failed;
}

bool ofdUnlock(int fd, off_t start, off_t length) {
  return setLock(fd, F_UNLCK, start, length, false) == 0;
}

}  // namespace mx::platform
