/*
 * Provides the default POSIX implementation of FileIo and the single global pointer through which
 * the engine reaches it. That pointer can be swapped with setFileIo. readFully and writeFully wrap
 * pread and pwrite of whichever FileIo is installed, looping over short transfers and EINTR so
 * callers see all or nothing.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mx::platform {
namespace {
// Default implementation; setFileIo falls back to it when given nullptr.
FileIo gPosix;
FileIo* gIo = &gPosix;
}  // namespace

int FileIo::openAt(int dirFd, const char* name, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(dirFd, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
ssize_t FileIo::pread(int fd, void* buf, std::size_t count, off_t offset) {
  return ::pread(fd, buf, count, offset);
}
ssize_t FileIo::pwrite(int fd, const void* buf, std::size_t count, off_t offset) {
  return ::pwrite(fd, buf, count, offset);
}
int FileIo::ftruncate(int fd, off_t length) {
  return ::ftruncate(fd, length);
}
int FileIo::fsync(int fd, bool dataOnly) {
  return dataOnly ? ::fdatasync(fd) : ::fsync(fd);
}
int FileIo::fstat(int fd, struct stat* st) {
  return ::fstat(fd, st);
}
int FileIo::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}
int FileIo::rename(const char* from, const char* to) {
  return std::rename(from, to);
}
int FileIo::unlink(const char* name) {
  return ::unlink(name);
}
int FileIo::close(int fd) {
  return ::close(fd);
}

FileIo& fileIo() {
  return *gIo;
}

FileIo* setFileIo(FileIo* io) {
  FileIo* before = gIo;
  gIo = io ? io : &gPosix;
  // The default is reported as nullptr, so passing the result back to setFileIo restores the same
  // state.
  return before == &gPosix ? nullptr : before;
}

ssize_t readFully(int fd, void* buf, std::size_t count, off_t offset) {
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = fileIo().pread(fd, p + done, count - done, offset + off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    // End of file: the count returned can be less than requested.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool writeFully(int fd, const void* buf, std::size_t count, off_t offset) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = fileIo().pwrite(fd, p + done, count - done, offset + off_t(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    // A write that makes no progress would loop forever, so it is reported as a full disk.
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace mx::platform
