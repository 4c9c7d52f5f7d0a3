#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/ascii_case.h"

namespace mx::platform {
std::filesystem::path findNoCase(const std::filesystem::path& dir, std::string_view name) {
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : dir;
  const std::filesystem::path exact = dir / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (equalNoCase(entry, name)) return dir / entry;
  }
  return exact;
}

std::filesystem::path findNoCase(const std::filesystem::path& file) {
  return findNoCase(file.parent_path(), file.filename().string());
}

bool existsNoCase(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(findNoCase(file), ec);
}

namespace {
FileBytes refused(FileProblem problem, int error = 0) {
  FileBytes out;
  out.problem = problem;
  out.error = error;
  return out;
}

FileBytes failedCall(int error) {
  return refused(
      error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable, error);
}
}  // namespace

FileBytes readRegularFile(int fd, std::size_t maxSize) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refused(FileProblem::Unreadable, errno);
  if (!S_ISREG(st.st_mode)) return refused(FileProblem::NotRegular);
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxSize)
    return refused(FileProblem::TooLarge);
  FileBytes out;
  // Room for one byte more than the size seen, to find the end; a file that grows while it is
  // read gets more room, up to one byte past the limit.
  out.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == out.bytes.size()) {
      if (got > maxSize) break;
      out.bytes.resize(std::min(2 * got, maxSize + 1));
    }
    const ssize_t n =
        ::pread(fd, out.bytes.data() + got, out.bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(FileProblem::Unreadable, errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxSize) return refused(FileProblem::TooLarge);
  out.bytes.resize(got);
  return out;
}

FileBytes readRegularFile(const std::filesystem::path& file, std::size_t maxSize) {
  // Looked at before it is opened: opening a pipe or a device can block or act on the device.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return failedCall(errno);
  if (!S_ISREG(st.st_mode)) return refused(FileProblem::NotRegular);
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failedCall(errno);
  FileBytes out = readRegularFile(fd, maxSize);  // checks again what was opened
  ::close(fd);
  return out;
}

}  // namespace mx::platform
