#include "platform/ndx_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/table_error.h"

namespace mx::platform::ndx {

namespace {

// The lock byte lies far beyond any real index file, so it never hides data from readers
// that lock byte ranges of their own.
constexpr off_t kLockOffset = off_t(1) << 40;

[[noreturn]] void ioError(const std::filesystem::path& file, const std::string& what) {
  throw TableError(TableError::Kind::Io, file, what + ": " + std::strerror(errno));
}

}  // namespace

File::File(std::filesystem::path path) : path_(std::move(path)), name_(path_.filename()) {
  // The name is looked up in its folder on every call; holding the folder open keeps that a
  // one-step lookup.
  std::filesystem::path folder = path_.parent_path();
  dirFd_ = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) {
    dirFd_ = AT_FDCWD;
    name_ = path_;
  }
  try {
    openFd();
  } catch (...) {
    if (dirFd_ >= 0) ::close(dirFd_);
    throw;
  }
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
}

int File::openAt(int flags) const {
  // Reads need not stamp the access time; only the owner may ask for that.
  int fd = ::openat(dirFd_, name_.c_str(), flags | O_NOATIME | O_CLOEXEC);
  if (fd < 0 && errno == EPERM) fd = ::openat(dirFd_, name_.c_str(), flags | O_CLOEXEC);
  return fd;
}

void File::openFd() {
  int fd = openAt(O_RDWR);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = openAt(O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) throw TableError(TableError::Kind::NotFound, path_, "no such index file");
    ioError(path_, "cannot open");
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    ioError(path_, "cannot stat");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw TableError(TableError::Kind::BadIndex, path_, "not a regular file");
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  ++generation_;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
}

void File::follow() {
  struct stat st {};
  if (::fstatat(dirFd_, name_.c_str(), &st, 0) != 0) return;  // gone: keep the file we hold
  if (st.st_ino != ino_ || st.st_dev != dev_) openFd();
}

void File::read(std::uint32_t n, Page& page) {
  off_t at = off_t(n) * kPageSize;
  std::size_t got = 0;
  while (got < page.size()) {
    ssize_t r = ::pread(fd_, page.data() + got, page.size() - got, at + off_t(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      ioError(path_, "cannot read page " + std::to_string(n));
    }
    if (r == 0) {
      throw TableError(TableError::Kind::BadIndex, path_,
                       "page " + std::to_string(n) + " lies beyond the end of the file");
    }
    got += static_cast<std::size_t>(r);
  }
}

void File::write(std::uint32_t n, const Page& page) {
  off_t at = off_t(n) * kPageSize;
  std::size_t put = 0;
  while (put < page.size()) {
    ssize_t r = ::pwrite(fd_, page.data() + put, page.size() - put, at + off_t(put));
    if (r < 0) {
      if (errno == EINTR) continue;
      ioError(path_, "cannot write page " + std::to_string(n));
    }
    put += static_cast<std::size_t>(r);
  }
}

std::uint32_t File::pageCount() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ioError(path_, "cannot stat");
  return static_cast<std::uint32_t>(std::min<off_t>(st.st_size / kPageSize, 0xFFFFFFFF));
}

File::Lock::Lock(File& file, bool exclusive) : file_(file) {
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockOffset;
  fl.l_len = 1;
  while (::fcntl(file_.fd_, F_OFD_SETLKW, &fl) != 0) {
    if (errno != EINTR) ioError(file_.path_, "cannot lock");
  }
}

File::Lock::~Lock() {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockOffset;
  fl.l_len = 1;
  ::fcntl(file_.fd_, F_OFD_SETLK, &fl);
}

}  // namespace mx::platform::ndx
