#include "platform/ndx_build.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>

#include "platform/file_io.h"
#include "platform/ndx_file.h"
#include "platform/table_error.h"

namespace mx::platform::ndx {

namespace {

struct Built {
  std::uint32_t page;
  std::uint32_t last;  // sorted position of the last entry under it
};

// Splits n things into `parts` runs whose lengths differ by at most one.
std::uint32_t runLength(std::uint32_t n, std::uint32_t parts, std::uint32_t i) {
  return n / parts + (i < n % parts ? 1 : 0);
}

// A new file beside `file` under a name nobody can foresee, created exclusively: -1 and errno
// when none could be made.
int createTemporary(const std::filesystem::path& file, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    name = file.string() + suffix;
    const int fd = fileIo().openAt(AT_FDCWD, name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void writeWhole(const std::filesystem::path& file, const std::vector<unsigned char>& image) {
  std::string tmp;
  int fd = createTemporary(file, tmp);
  auto fail = [&](const char* what) {
    int err = errno;
    if (fd >= 0) {
      fileIo().close(fd);
      fileIo().unlink(tmp.c_str());
    }
    throw TableError(TableError::Kind::Io, file, std::string(what) + ": " + std::strerror(err));
  };
  if (fd < 0) fail("cannot create a temporary file");
  if (!writeFully(fd, image.data(), image.size(), 0)) fail("cannot write");
  // Keep the permissions of the file replaced; a new file gets what the user's umask allows.
  struct stat st {};
  mode_t mode;
  if (::stat(file.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (fileIo().fchmod(fd, mode) != 0) fail("cannot set permissions");
  if (fileIo().fsync(fd, false) != 0) fail("cannot flush");
  const int closed = fileIo().close(fd);
  fd = -1;
  if (closed != 0) {
    const int err = errno;
    fileIo().unlink(tmp.c_str());
    errno = err;
    fail("cannot close");
  }
  try {
    File::replace(file, tmp);
  } catch (...) {
    fileIo().unlink(tmp.c_str());
    throw;
  }
}

}  // namespace

void writeIndexFile(const std::filesystem::path& file, const std::string& expression,
                    const Layout& lay, const std::vector<unsigned char>& keys,
                    const std::vector<std::uint32_t>& recnos, const TableStamp* stamp) {
  const auto n = static_cast<std::uint32_t>(recnos.size());
  const auto kl = static_cast<std::size_t>(lay.keyLength);
  const auto kpp = static_cast<std::uint32_t>(lay.keysPerPage);

  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  const unsigned char* k = keys.data();
  if (lay.type == KeyType::Character) {
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      int c = std::memcmp(k + a * kl, k + b * kl, kl);
      return c != 0 ? c < 0 : recnos[a] < recnos[b];
    });
  } else {
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      int c = compareKeys(lay, k + a * kl, k + b * kl);
      return c != 0 ? c < 0 : recnos[a] < recnos[b];
    });
  }

  // Level sizes first, so that the image is allocated once.
  std::vector<std::uint32_t> levelNodes{std::max<std::uint32_t>(1, (n + kpp - 1) / kpp)};
  while (levelNodes.back() > 1) levelNodes.push_back((levelNodes.back() + kpp) / (kpp + 1));
  std::uint32_t pages = 1 + std::accumulate(levelNodes.begin(), levelNodes.end(), 0u);
  std::vector<unsigned char> image(std::size_t(pages) * kPageSize, 0);
  auto pageAt = [&](std::uint32_t p) { return image.data() + std::size_t(p) * kPageSize; };

  std::uint32_t nextPage = 1;
  std::vector<Built> level;
  std::uint32_t leaves = levelNodes[0];
  level.reserve(leaves);
  std::uint32_t at = 0;
  for (std::uint32_t j = 0; j < leaves; ++j) {
    std::uint32_t count = runLength(n, leaves, j);
    Node node(pageAt(nextPage), lay);
    node.setCount(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t e = order[at + i];
      node.set(i, 0, recnos[e], k + e * kl);
    }
    at += count;
    level.push_back({nextPage++, at == 0 ? 0 : at - 1});
  }

  for (std::size_t l = 1; l < levelNodes.size(); ++l) {
    std::vector<Built> upper;
    upper.reserve(levelNodes[l]);
    auto children = static_cast<std::uint32_t>(level.size());
    std::uint32_t c = 0;
    for (std::uint32_t j = 0; j < levelNodes[l]; ++j) {
      std::uint32_t count = runLength(children, levelNodes[l], j);
      Node node(pageAt(nextPage), lay);
      node.setCount(count - 1);
      for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const Built& child = level[c + i];
        std::uint32_t e = order[child.last];
        node.set(i, child.page, recnos[e], k + e * kl);
      }
      node.setChild(count - 1, level[c + count - 1].page);
      upper.push_back({nextPage++, level[c + count - 1].last});
      c += count;
    }
    level = std::move(upper);
  }

  Header h;
  h.root = level.front().page;
  h.pages = pages;
  h.layout = lay;
  h.expression = expression;
  Page head;
  encodeHeader(h, head);
  if (stamp) writeStamp(head, *stamp);
  std::copy(head.begin(), head.end(), image.begin());
  writeWhole(file, image);
}

}  // namespace mx::platform::ndx
