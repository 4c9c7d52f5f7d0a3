/*
 * Tests the name lookups and readRegularFile. findNoCase and existsNoCase resolve a file name in a
 * folder whatever its case, preferring an exact match and otherwise returning the name as given.
 * readRegularFile takes a path or an open descriptor and returns the bytes only for a regular file
 * within a byte limit. Otherwise it reports a FileProblem, an errno where one applies, and no
 * bytes.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "table_test_support.h"

namespace mx::platform {
namespace {

// With only SocMemor.Mem present, other spellings resolve to it, and an absent name comes back as
// given. Once SOCMEMOR.MEM also exists, the exact spelling wins. A missing folder leaves the path
// unchanged.
TEST(FindNoCase, PrefersTheExactNameThenAnyCaseThenTheGivenName) {
  testing::TempDir dir;
  testing::writeBytes(dir / "SocMemor.Mem", "x");
  EXPECT_EQ(findNoCase(dir.path(), "SOCMEMOR.MEM"), dir / "SocMemor.Mem");
  EXPECT_EQ(findNoCase(dir / "socmemor.mem"), dir / "SocMemor.Mem");
  EXPECT_TRUE(existsNoCase(dir / "SOCMEMOR.MEM"));
  EXPECT_EQ(findNoCase(dir.path(), "SOCEMPRE.DBF"), dir / "SOCEMPRE.DBF");
  EXPECT_FALSE(existsNoCase(dir / "SOCEMPRE.DBF"));
  testing::writeBytes(dir / "SOCMEMOR.MEM", "y");
  EXPECT_EQ(findNoCase(dir.path(), "SOCMEMOR.MEM"), dir / "SOCMEMOR.MEM");
  EXPECT_EQ(findNoCase(dir / "missing" / "A.DBF"), dir / "missing" / "A.DBF");
}

TEST(ReadRegularFile, OnlyRegularFilesOfAtMostTheLimitAreReadAndNothingBlocks) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  // A file of exactly kLimit bytes is read, and one byte more makes it TooLarge with no bytes
  // returned.
  constexpr std::size_t kLimit = 1000;
  testing::writeBytes(dir / "small", "settings");
  testing::writeBytes(dir / "empty", "");
  testing::writeBytes(dir / "limit", std::string(kLimit, 'x'));
  testing::writeBytes(dir / "over", std::string(kLimit + 1, 'x'));
  fs::create_directories(dir / "folder");
  // Opening a FIFO for reading with no writer would wait; expecting NotRegular means the call
  // returns without blocking.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // nobody ever writes to it
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "small", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    std::string path;
    FileProblem problem;
    std::string bytes;
  };
  // Symbolic links are judged by their target. The link to small is read, the dangling link is
  // Missing, and the link to /dev/zero is NotRegular, so an endless device is never read. A path
  // under a regular file is Missing.
  const Case cases[] = {
      {dir / "small", FileProblem::None, "settings"},
      {dir / "empty", FileProblem::None, ""},
      {dir / "limit", FileProblem::None, std::string(kLimit, 'x')},
      {dir / "link", FileProblem::None, "settings"},
      {dir / "over", FileProblem::TooLarge, ""},
      {dir / "missing", FileProblem::Missing, ""},
      {dir / "dangling", FileProblem::Missing, ""},
      {dir / "small" / "x", FileProblem::Missing, ""},
      {dir / "folder", FileProblem::NotRegular, ""},
      {dir / "fifo", FileProblem::NotRegular, ""},
      {dir / "zero", FileProblem::NotRegular, ""},
      {"/dev/null", FileProblem::NotRegular, ""},
      // A regular file whose first byte cannot be read (an unmapped address of this process).
      {"/proc/self/mem", FileProblem::Unreadable, ""},
  };
  for (const Case& c : cases) {
    const FileBytes read = readRegularFile(c.path, kLimit);
    EXPECT_EQ(read.problem, c.problem) << c.path;
    EXPECT_EQ(read.bytes, c.bytes) << c.path;
    // The bool conversion is true exactly when problem is None.
    EXPECT_EQ(static_cast<bool>(read), c.problem == FileProblem::None) << c.path;
  }
  // The unreadable case also records EIO in `error`.
  EXPECT_EQ(readRegularFile("/proc/self/mem", kLimit).error, EIO);
}

TEST(ReadRegularFile, AnOpenDescriptorIsReadFromItsFirstByteAndAPipeIsRefused) {
  testing::TempDir dir;
  testing::writeBytes(dir / "small", "settings");
  const int fd = ::open((dir / "small").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char skip[4];
  // The descriptor has already been moved four bytes on. The full "settings" must still come back,
  // so reading starts at offset 0. A limit of 7 is below its 8 bytes.
  ASSERT_EQ(::read(fd, skip, sizeof skip), 4);
  EXPECT_EQ(readRegularFile(fd, 100).bytes, "settings");
  EXPECT_EQ(readRegularFile(fd, 7).problem, FileProblem::TooLarge);
  ::close(fd);

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(readRegularFile(pipeFds[0], 100).problem, FileProblem::NotRegular);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace mx::platform
