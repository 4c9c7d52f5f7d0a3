#include "platform/ndx_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "platform/file_io.h"
#include "platform/ndx_index.h"
#include "platform/table_error.h"

namespace mx::platform::ndx {

namespace {

// The lock byte lies far beyond any real index file, so it never hides data from readers
// that lock byte ranges of their own.
constexpr off_t kLockOffset = off_t(1) << 40;
// The owner bytes of the copies that have the file open lie beyond it, one per token.
constexpr off_t kOwnerOffset = kLockOffset + (off_t(1) << 32);
constexpr std::uint64_t kOwnerSpan = std::uint64_t(1) << 31;

off_t ownerByte(std::uint64_t token) {
  return kOwnerOffset + static_cast<off_t>(token % kOwnerSpan);
}

std::uint64_t newToken(std::uint64_t old) {
  std::random_device random;
  for (;;) {
    const std::uint64_t t = std::uint64_t(random()) << 32 | random();
    if (t != 0 && ownerByte(t) != ownerByte(old)) return t;
  }
}

bool setOwnerLock(int fd, std::uint64_t token, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = ownerByte(token);
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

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
    if (fd_ >= 0) fileIo().close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
    throw;
  }
}

File::~File() {
  if (fd_ >= 0) fileIo().close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
}

int File::openAt(int flags) const {
  // Reads need not stamp the access time; only the owner may ask for that.
  int fd = fileIo().openAt(dirFd_, name_.c_str(), flags | O_NOATIME | O_CLOEXEC);
  if (fd < 0 && errno == EPERM) fd = fileIo().openAt(dirFd_, name_.c_str(), flags | O_CLOEXEC);
  return fd;
}

void File::openFd() {
  int fd = openAt(O_RDWR);
  bool readOnly = false;
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    fd = openAt(O_RDONLY);
    readOnly = true;
  }
  if (fd < 0) {
    if (errno == ENOENT) throw TableError(TableError::Kind::NotFound, path_, "no such index file");
    ioError(path_, "cannot open");
  }
  struct stat st {};
  if (fileIo().fstat(fd, &st) != 0) {
    fileIo().close(fd);
    ioError(path_, "cannot stat");
  }
  if (!S_ISREG(st.st_mode)) {
    fileIo().close(fd);
    throw TableError(TableError::Kind::BadIndex, path_, "not a regular file");
  }
  if (fd_ >= 0) fileIo().close(fd_);
  fd_ = fd;
  readOnly_ = readOnly;
  ++generation_;
  nameChecked_ = {};
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  if (owner_ == 0) owner_ = newToken(0);
  lockOwner();
}

void File::lockOwner() {
  // Shared locks never wait: another copy whose token shares the byte holds it shared too.
  if (!setOwnerLock(fd_, owner_, F_RDLCK)) ioError(path_, "cannot lock");
}

bool File::ownerAlive(std::uint64_t token) const {
  if (token == 0) return false;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = ownerByte(token);
  fl.l_len = 1;
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

void File::renewOwner() {
  setOwnerLock(fd_, owner_, F_UNLCK);
  owner_ = newToken(owner_);
  lockOwner();
}

File::AtName File::atName() const {
  struct stat st {};
  if (::fstatat(dirFd_, name_.c_str(), &st, 0) != 0) return AtName::Gone;
  return st.st_ino == ino_ && st.st_dev == dev_ ? AtName::Same : AtName::Other;
}

bool File::follow() {
  if (atName() != AtName::Other) return false;
  openFd();
  return true;
}

void File::keep(std::uint32_t n, const Page& page) {
  for (auto& [number, kept] : kept_)
    if (number == n) {
      kept = page;
      return;
    }
  kept_.emplace_back(n, page);
}

void File::read(std::uint32_t n, Page& page) {
  if (keepPages_)
    for (const auto& [number, kept] : kept_)
      if (number == n) {
        page = kept;
        return;
      }
  const ssize_t got = readFully(fd_, page.data(), page.size(), off_t(n) * kPageSize);
  if (got < 0) ioError(path_, "cannot read page " + std::to_string(n));
  if (static_cast<std::size_t>(got) < page.size())
    throw TableError(TableError::Kind::BadIndex, path_,
                     "page " + std::to_string(n) + " lies beyond the end of the file");
  if (keepPages_) keep(n, page);
}

void File::write(std::uint32_t n, const Page& page) {
  if (!writeFully(fd_, page.data(), page.size(), off_t(n) * kPageSize))
    ioError(path_, "cannot write page " + std::to_string(n));
  if (keepPages_) keep(n, page);
}

void File::writeHeaderBytes(int offset, const unsigned char* bytes, std::size_t length) {
  std::erase_if(kept_, [](const auto& kept) { return kept.first == 0; });
  if (!writeFully(fd_, bytes, length, off_t(offset))) ioError(path_, "cannot write the header");
}

std::uint32_t File::pageCount() {
  struct stat st {};
  if (fileIo().fstat(fd_, &st) != 0) ioError(path_, "cannot stat");
  return static_cast<std::uint32_t>(std::min<off_t>(st.st_size / kPageSize, 0xFFFFFFFF));
}

namespace {
bool lockIndex(int fd, bool exclusive) {
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockOffset;
  fl.l_len = 1;
  while (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}
}  // namespace

namespace {
void unlockIndex(int fd) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockOffset;
  fl.l_len = 1;
  ::fcntl(fd, F_OFD_SETLK, &fl);
}
}  // namespace

File::Lock::Lock(File& file, bool exclusive, NameCheck check) : file_(file), exclusive_(exclusive) {
  if (!lockIndex(file_.fd_, exclusive)) ioError(file_.path_, "cannot lock");
  if (check == NameCheck::WhenDue && !exclusive &&
      std::chrono::steady_clock::now() - file_.nameChecked_ < kNameCheckInterval)
    return;
  checkName();
}

void File::Lock::checkName() {
  if (checked_) return;
  const auto now = std::chrono::steady_clock::now();
  const AtName at = file_.atName();
  if (at == AtName::Same) {
    checked_ = true;
    file_.nameChecked_ = now;
    if (exclusive_) file_.keepPages_ = true;
    return;
  }
  unlockIndex(file_.fd_);
  held_ = false;
  if (at == AtName::Gone)
    throw IndexOutOfStep(file_.path_, "the index file is no longer at its name");
  throw TableError(TableError::Kind::BadIndex, file_.path_, "the index file was replaced");
}

File::Lock::~Lock() {
  if (exclusive_) {
    file_.keepPages_ = false;
    file_.kept_.clear();
  }
  if (held_) unlockIndex(file_.fd_);
}

void File::replace(const std::filesystem::path& file, const std::filesystem::path& replacement) {
  int fd = -1;
  for (;;) {
    // None, or one this process may not write (readers that may not write it either look the
    // name up on every call).
    fd = fileIo().openAt(AT_FDCWD, file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) break;
    // Readers finish with the file first; the lock also orders rebuilds of one file.
    struct stat held {};
    struct stat named {};
    if (!lockIndex(fd, true) || fileIo().fstat(fd, &held) != 0 ||
        ::stat(file.c_str(), &named) != 0) {
      // Renamed over without being emptied: its holders still leave it, since every lock
      // they take checks the name.
      fileIo().close(fd);
      fd = -1;
      break;
    }
    if (held.st_ino == named.st_ino && held.st_dev == named.st_dev) break;
    // Another rebuild renamed its file in while we waited: replace that one.
    fileIo().close(fd);
  }
  if (fileIo().rename(replacement.c_str(), file.c_str()) != 0) {
    int err = errno;
    if (fd >= 0) fileIo().close(fd);
    errno = err;
    ioError(file, "cannot rename into place");
  }
  if (fd < 0) return;
  // Emptied, the replaced file sends every reader still holding it to the name.
  int rc = fileIo().ftruncate(fd, 0);
  int err = errno;
  fileIo().close(fd);  // releases the lock
  errno = err;
  if (rc != 0) ioError(file, "cannot empty the file it replaces");
}

}  // namespace mx::platform::ndx
