/*
 * Tests the file replacement layer. replaceFile and FileReplacement write new bytes to a hidden
 * temporary file beside the target and move it into place only on commit. A commit may run through
 * a callback that does the move itself. The tests check several rules: the target keeps its old
 * bytes until commit, keeps its permissions, or gets the umask default if it is new. A link at the
 * target is replaced rather than followed. Failures throw an Io TableError naming the system's
 * reason and leave the target as it was with no temporary file. ReplacementLock blocks a second
 * locker, which ends up holding whatever file bears the name when it gets the lock.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/table_error.h"
#include "table_test_support.h"

namespace fs = std::filesystem;

namespace mx::platform {
namespace {

// Sorting makes the comparison with an expected list independent of directory order.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// lstat reports a symlink as itself, so the link test can see that a regular file took the link's
// place.
mode_t modeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
  return st.st_mode;
}

// The reason of the TableError a call throws; "" when it throws none.
template <typename Call>
std::string failureOf(Call call) {
  try {
    call();
  } catch (const TableError& e) {
    // Any kind other than Io fails the test, but the text is still returned so the caller's checks
    // run.
    EXPECT_EQ(e.kind(), TableError::Kind::Io);
    return e.what();
  }
  return "";
}

// A replacement that does not wait for the disk is as whole as one that does: the bytes, the
// permissions of the file it replaces, and no temporary file left.
TEST(FileReplacement, RenameOnlyReplacesWholeAndKeepsThePermissions) {
  testing::TempDir dir;
  testing::writeBytes(dir / "VISSOCIE.TXT", "the view of the run before, longer than this");
  ASSERT_EQ(::chmod((dir / "VISSOCIE.TXT").c_str(), 0640), 0);
  {
    FileReplacement out(dir / "VISSOCIE.TXT", FileReplacement::Durability::RenameOnly);
    out.write(std::string("this run"));
    // Before commit the target still holds its old, longer bytes; the new ones exist only in the
    // temporary file.
    EXPECT_EQ(testing::readBytes(dir / "VISSOCIE.TXT"),
              "the view of the run before, longer than this");
    out.commit();
  }
  // No tail of the longer old contents survives, so the target was replaced and not overwritten in
  // place.
  EXPECT_EQ(testing::readBytes(dir / "VISSOCIE.TXT"), "this run");
  // The mask 07777 keeps the permission bits and drops the file type bits.
  EXPECT_EQ(modeOf(dir / "VISSOCIE.TXT") & 07777, 0640u);
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"VISSOCIE.TXT"}));
}

TEST(ReplaceFile, ReplacesTheBytesKeepsThePermissionsAndLeavesNothingElse) {
  testing::TempDir dir;
  testing::writeBytes(dir / "A.DBF", "old contents, longer than the new");
  ASSERT_EQ(::chmod((dir / "A.DBF").c_str(), 0640), 0);
  replaceFile(dir / "A.DBF", "new");
  EXPECT_EQ(testing::readBytes(dir / "A.DBF"), "new");
  EXPECT_EQ(modeOf(dir / "A.DBF") & 07777, 0640u);

  // B.DBF does not exist yet, so it is created with 0666 less this umask: 0666 & ~027 = 0640. The
  // old mask is restored straight after.
  const mode_t mask = ::umask(027);
  replaceFile(dir / "B.DBF", std::string(100000, 'b'));
  ::umask(mask);
  EXPECT_EQ(testing::readBytes(dir / "B.DBF"), std::string(100000, 'b'));
  EXPECT_EQ(modeOf(dir / "B.DBF") & 07777, 0640u);  // 0666 less the umask
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"A.DBF", "B.DBF"}));
}

TEST(ReplaceFile, ALinkAtTheTargetIsReplacedAndWhatItLeadsToIsNotWritten) {
  testing::TempDir dir;
  testing::TempDir elsewhere;
  testing::writeBytes(elsewhere / "victim", "intact");
  fs::create_symlink(elsewhere / "victim", dir / "SOCMEMOR.MEM");
  fs::create_symlink(elsewhere / "new", dir / "OTRO.MEM");  // leads nowhere yet
  // Writing through the name must put a regular file there and never write to where the link
  // pointed; for the dangling link no file may appear at its destination.
  replaceFile(dir / "SOCMEMOR.MEM", "settings");
  replaceFile(dir / "OTRO.MEM", "settings");
  EXPECT_EQ(testing::readBytes(elsewhere / "victim"), "intact");
  EXPECT_FALSE(fs::exists(elsewhere / "new"));
  EXPECT_TRUE(S_ISREG(modeOf(dir / "SOCMEMOR.MEM")));
  EXPECT_EQ(testing::readBytes(dir / "SOCMEMOR.MEM"), "settings");
  EXPECT_TRUE(S_ISREG(modeOf(dir / "OTRO.MEM")));
}

TEST(ReplaceFile, AFailureKeepsTheTargetRemovesTheTemporaryFileAndNamesTheReason) {
  testing::TempDir dir;
  fs::create_directories(dir / "CARPETA" / "dentro");
  // A directory at the target refuses the replacement, and the message carries the system's
  // reason.
  EXPECT_NE(failureOf([&] { replaceFile(dir / "CARPETA", "x"); }).find("Is a directory"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "CARPETA" / "dentro"));

  EXPECT_NE(failureOf([&] {
              // A missing parent directory fails before any temporary file can be made.
              replaceFile(dir / "NOEXISTE" / "A.MEM", "x");
            }).find("No such file or directory"),
            std::string::npos);

  // A write refused half way (the file size limit stands in for a full disk).
  testing::writeBytes(dir / "A.MEM", "old");
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it makes
  // the write fail with "File too large" instead. 10000 bytes against a 4096-byte limit fails part
  // way. The limit and the handler are restored afterwards.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string reason =
      failureOf([&] { replaceFile(dir / "A.MEM", std::string(10000, 'n')); });
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_NE(reason.find("cannot write: File too large"), std::string::npos) << reason;
  EXPECT_EQ(testing::readBytes(dir / "A.MEM"), "old");

  // Only the original entries remain, so none of the three failures left a temporary file behind.
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"A.MEM", "CARPETA"}));
}

TEST(FileReplacement, ChunksGoInOrderAndAnAbandonedReplacementLeavesNoTrace) {
  testing::TempDir dir;
  testing::writeBytes(dir / "A.NDX", "old");
  {
    FileReplacement first(dir / "A.NDX");
    // Two replacements of one target are open at once, each on its own temporary file.
    FileReplacement second(dir / "A.NDX");
    // Each has its own temporary file, hidden beside the target, of no name one could guess.
    EXPECT_NE(first.temporary(), second.temporary());
    EXPECT_EQ(first.temporary().parent_path(), dir.path());
    // The leading '.' hides the temporary file from plain listings.
    EXPECT_EQ(first.temporary().filename().string().front(), '.');
    EXPECT_TRUE(fs::exists(first.temporary()));
    first.write("abc");
    first.write(std::string(2000, 'd'));
    // Chunks from the string and pointer-and-length overloads are appended in call order.
    first.write("e", 1);
    EXPECT_EQ(testing::readBytes(dir / "A.NDX"), "old");
    first.commit();
    // second is never committed, so when it is destroyed at the end of the scope it removes its
    // temporary file and the target keeps first's bytes.
    second.write("never");
  }
  EXPECT_EQ(testing::readBytes(dir / "A.NDX"), "abc" + std::string(2000, 'd') + "e");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"A.NDX"});
}

TEST(FileReplacement, AnOwnMoveIntoPlaceGetsTheCompleteFileAndItsFailureKeepsTheTarget) {
  testing::TempDir dir;
  testing::writeBytes(dir / "A.NDX", "old");
  FileReplacement done(dir / "A.NDX");
  done.write("new");
  // With a callback, commit hands over the finished temporary file and the target, and the
  // callback performs the move.
  done.commit([&](const fs::path& temporary, const fs::path& target) {
    EXPECT_EQ(target, dir / "A.NDX");
    EXPECT_EQ(testing::readBytes(temporary), "new");
    fs::rename(temporary, target);
  });
  EXPECT_EQ(testing::readBytes(dir / "A.NDX"), "new");

  const std::string reason = failureOf([&] {
    FileReplacement refused(dir / "A.NDX");
    refused.write("newer");
    refused.commit([&](const fs::path&, const fs::path& target) {
      // A TableError thrown by the callback comes out of commit; the target keeps "new" and the
      // temporary file is removed.
      throw TableError(TableError::Kind::Io, target, "cannot lock");
    });
  });
  EXPECT_NE(reason.find("cannot lock"), std::string::npos);
  EXPECT_EQ(testing::readBytes(dir / "A.NDX"), "new");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"A.NDX"});
}

TEST(ReplacementLock, AWaiterEndsUpHoldingTheFileRenamedInWhileItWaited) {
  testing::TempDir dir;
  testing::writeBytes(dir / "SOCMEMOR.MEM", "first");
  auto holder = std::make_unique<ReplacementLock>(dir / "SOCMEMOR.MEM");
  ASSERT_GE(holder->fd(), 0);

  std::atomic<bool> locked{false};
  ino_t waiterInode = 0;
  // The waiter blocks in the ReplacementLock constructor until holder is released, then records
  // the inode of the file it locked.
  std::thread waiter([&] {
    ReplacementLock lock(dir / "SOCMEMOR.MEM");
    struct stat held {};
    if (::fstat(lock.fd(), &held) == 0) waiterInode = held.st_ino;
    locked = true;
  });
  // After 200 ms an unblocked waiter would already have set locked; the check depends on this
  // timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(locked) << "the second lock did not wait for the first";
  // replaceFile is not blocked by holder and renames a new file in under the locked name.
  replaceFile(dir / "SOCMEMOR.MEM", "second");
  holder.reset();
  waiter.join();
  struct stat named {};
  ASSERT_EQ(::stat((dir / "SOCMEMOR.MEM").c_str(), &named), 0);
  // The waiter must hold the file now under the name, not the one it found when it started to
  // wait.
  EXPECT_EQ(waiterInode, named.st_ino);
}

TEST(ReplacementLock, NoLockWithoutARegularFileOfThatName) {
  testing::TempDir dir;
  fs::create_directories(dir / "CARPETA");
  testing::writeBytes(dir / "real", "x");
  fs::create_symlink(dir / "real", dir / "LINK.MEM");
  // A missing name, a directory and a link to a regular file all give -1, so no lock is taken
  // through a link.
  for (const char* name : {"NOEXISTE.MEM", "CARPETA", "LINK.MEM"})
    EXPECT_EQ(ReplacementLock(dir / name).fd(), -1) << name;
}

}  // namespace
}  // namespace mx::platform
