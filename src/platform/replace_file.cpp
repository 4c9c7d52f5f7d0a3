#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/table_error.h"

namespace mx::platform {

void replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  // A hidden name of this process beside the target: .NAME.PID.tmp
  std::string name = file.filename().string();
  name.insert(name.begin(), '.');
  name.append(1, '.').append(std::to_string(::getpid())).append(".tmp");
  const std::filesystem::path temp = file.parent_path() / name;
  auto fail = [&](const char* doing) {
    const std::string why = std::string(doing) + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    throw TableError(TableError::Kind::Io, file, why);
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("cannot create");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    fail("cannot write");
  }
  if (::close(fd) != 0) fail("cannot write");
  if (std::rename(temp.c_str(), file.c_str()) != 0) fail("cannot rename");
}

}  // namespace mx::platform
