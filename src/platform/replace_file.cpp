#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ofd_lock.h"
#include "platform/table_error.h"

namespace mx::platform {
namespace {

// A byte far past any content, so that the lock never stands in the way of reading the file.
constexpr off_t kReplacementLockByte = kLockBase;

// Twelve letters or digits from the system's random source (60 bits): nobody can plant a link
// at the name beforehand. Lower case only, as the folder may be shared with systems that do
// not tell letter case apart.
std::string randomName() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
  std::uint64_t bits = 0;
  ssize_t got;
  do {
    got = ::getrandom(&bits, sizeof bits, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof bits)) {
    // No random source: unique all the same, and the exclusive creation still refuses a link.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    static std::uint64_t counter = 0;
    bits = (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^
           static_cast<std::uint64_t>(now.tv_sec) ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^
           ++counter;
  }
  std::string name(12, 'a');
  for (char& c : name) {
    c = kAlphabet[bits & 31];
    bits >>= 5;
  }
  return name;
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target, Durability durability)
    : target_(std::move(target)),
      targetName_(target_.filename().string()),
      durability_(durability) {
  const std::filesystem::path folder = target_.parent_path();
  dirFd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) fail("cannot open the folder", errno);
  for (int attempt = 0;; ++attempt) {
    temporaryName_ = "." + targetName_ + "." + randomName() + ".tmp";
    fd_ = ::openat(dirFd_, temporaryName_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    if (error != EEXIST || attempt == 100) {
      temporaryName_.clear();  // not ours: nothing to remove
      fail("cannot create a temporary file", error);
    }
  }
  temporary_ = folder / temporaryName_;
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporaryName_.empty()) ::unlinkat(dirFd_, temporaryName_.c_str(), 0);
  if (dirFd_ >= 0) ::close(dirFd_);
}

void FileReplacement::fail(const char* doing, int error) {
  // The reason is taken before the clean-up, whose calls may change errno.
  const std::string why = std::string(doing) + ": " + std::strerror(error);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !temporaryName_.empty()) ::unlinkat(dirFd_, temporaryName_.c_str(), 0);
  temporaryName_.clear();
  if (dirFd_ >= 0) ::close(dirFd_);
  dirFd_ = -1;
  throw TableError(TableError::Kind::Io, target_, why);
}

void FileReplacement::write(std::string_view bytes) {
  write(bytes.data(), bytes.size());
}

void FileReplacement::write(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot write", errno);
    if (n == 0) fail("cannot write", EIO);
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

void FileReplacement::prepare() {
  struct stat old {};
  if (::fstatat(dirFd_, targetName_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 07777) != 0)
    fail("cannot set permissions", errno);
  if (durability_ == Durability::OnDisk && ::fsync(fd_) != 0) fail("cannot flush", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("cannot close", errno);
}

void FileReplacement::finish() {
  committed_ = true;
  // Makes the new name itself durable. File systems that cannot flush a folder say EINVAL.
  if (durability_ == Durability::OnDisk && ::fsync(dirFd_) != 0 && errno != EINVAL)
    fail("cannot flush the folder", errno);
  ::close(dirFd_);
  dirFd_ = -1;
}

void FileReplacement::commit() {
  prepare();
  if (::renameat(dirFd_, temporaryName_.c_str(), dirFd_, targetName_.c_str()) != 0)
    fail("cannot rename into place", errno);
  finish();
}

void FileReplacement::commit(const Rename& rename) {
  prepare();
  rename(temporary_, target_);  // on a throw, the destructor removes the temporary file
  finish();
}

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  FileReplacement out(file);
  out.write(bytes);
  out.commit();
}

ReplacementLock::ReplacementLock(const std::filesystem::path& file) {
  for (;;) {
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
    const int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return;
    }
    if (ofdLock(fd, kReplacementLockByte, 1, true) != LockResult::Held) {
      const std::string why = std::string("cannot lock: ") + std::strerror(errno);
      ::close(fd);
      throw TableError(TableError::Kind::Io, file, why);
    }
    if (::lstat(file.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev) {
      fd_ = fd;
      return;
    }
    ::close(fd);  // another process renamed a new file in while this one waited
  }
}

ReplacementLock::~ReplacementLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
}

}  // namespace mx::platform
