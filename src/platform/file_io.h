// The file calls of the table engine. Every read and write of a table, an index and an index
// build goes through the FileIo in use, so that a test can put one in its place that fails a
// write, writes short, reports a full disk or an interruption, or stops the world after a
// given write as a kill would. The calls keep the POSIX contract: -1 and errno on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace mx::platform {

class FileIo {
 public:
  virtual ~FileIo() = default;
  // open(2) and openat(2); the mode counts only with O_CREAT.
  virtual int openAt(int dirFd, const char* name, int flags, mode_t mode = 0);
  virtual ssize_t pread(int fd, void* buf, std::size_t count, off_t offset);
  virtual ssize_t pwrite(int fd, const void* buf, std::size_t count, off_t offset);
  virtual int ftruncate(int fd, off_t length);
  // fsync(2), or fdatasync(2) when dataOnly.
  virtual int fsync(int fd, bool dataOnly);
  virtual int fstat(int fd, struct stat* st);
  virtual int fchmod(int fd, mode_t mode);
  // rename(2) and unlink(2) of names in the same folder as the engine's files.
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* name);
  virtual int close(int fd);
};

// The FileIo in use: the POSIX calls unless a test installed another.
FileIo& fileIo();
// Installs `io` (not owned; nullptr puts the POSIX calls back). Returns the one it replaces.
FileIo* setFileIo(FileIo* io);

// Reads up to `count` bytes at `offset`, going on after interruptions and short reads until
// the count or the end of the file; the bytes read, or -1 with errno.
ssize_t readFully(int fd, void* buf, std::size_t count, off_t offset);
// Writes all `count` bytes at `offset`, going on after interruptions and short writes; false
// with errno when the system refused (a write of nothing is refused with ENOSPC).
bool writeFully(int fd, const void* buf, std::size_t count, off_t offset);

}  // namespace mx::platform
