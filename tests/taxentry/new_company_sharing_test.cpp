// Two programs asking for the next free company number at the same moment get different
// numbers: both wait for the numbering lock another user holds, then are served in turn.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <set>
#include <string>

#include "../store/store_fixture.h"
#include "platform/table.h"
#include "store/tables.h"

extern char** environ;

using namespace mx;
using mx::store::testing::ScratchFolder;

namespace {

// The company_creator helper running in a folder: started with a line on its input, its output
// lines read as they come.
class Creator {
 public:
  explicit Creator(const std::filesystem::path& folder) {
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = MX_HELPER_DIR "/company_creator";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = fdopen(out[0], "r");
  }
  ~Creator() {
    if (pid_ != 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (to_ >= 0) close(to_);
    if (from_) std::fclose(from_);
  }
  void start() {
    if (write(to_, "\n", 1) != 1) ADD_FAILURE() << "the creator is gone";
  }
  // Whether a line is waiting to be read, after waiting up to `ms`.
  bool saysSomething(int ms) {
    pollfd p{fileno(from_), POLLIN, 0};
    return poll(&p, 1, ms) > 0;
  }
  std::string line() {
    char buffer[256] = {};
    if (!from_ || !std::fgets(buffer, sizeof buffer, from_)) return "";
    std::string s = buffer;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int to_ = -1;
  FILE* from_ = nullptr;
};

TEST(NewCompanySharing, TwoSimultaneousCreationsGetDifferentNumbers) {
  ScratchFolder folder;
  store::testing::writeShippedFiles(folder.path());
  {
    // Opening once puts the templates in place and builds the indexes.
    platform::WorkAreas areas;
    std::string failure;
    ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
  }
  // Hold the numbering lock so that both creators queue behind it.
  auto texto = platform::Table::open(folder.path() / "SOCTEXTO.DBF");
  texto->attachIndex(folder.path() / "SOCTEXTO.NDX");
  texto->goTop();
  ASSERT_TRUE(texto->lockRecord());

  Creator first(folder.path()), second(folder.path());
  ASSERT_EQ(first.line(), "ready");
  ASSERT_EQ(second.line(), "ready");
  first.start();
  second.start();
  EXPECT_FALSE(first.saysSomething(700)) << "created a company without the numbering lock";
  EXPECT_FALSE(second.saysSomething(0)) << "created a company without the numbering lock";
  texto->unlockAll();

  const std::string a = first.line(), b = second.line();
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  EXPECT_EQ(std::set<std::string>({a, b}), std::set<std::string>({"created 1", "created 2"}));

  auto empre = platform::Table::open(folder.path() / "SOCEMPRE.DBF");
  ASSERT_EQ(empre->recordCount(), 2u);
  std::set<int> numbers;
  for (std::uint32_t r = 1; r <= 2; ++r) {
    empre->go(r);
    numbers.insert(static_cast<int>(empre->getNumber("NUMERO")));
    EXPECT_EQ(empre->getText("CARACTER"), "R ");
  }
  EXPECT_EQ(numbers, std::set<int>({1, 2}));
}

// A copy waits at the number prompt while the company index is replaced at its name; another
// copy then creates a company. The waiting copy's "+" must give the next number, not the one
// just taken.
struct IndexChange {
  const char* what;
  void (*change)(const std::filesystem::path& folder);
};

TEST(NewCompanySharing, IndexReplacedUnderAWaitingCopyNeverDuplicatesANumber) {
  namespace fs = std::filesystem;
  const IndexChange changes[] = {
      {"deleted", [](const fs::path& f) { fs::remove(f / "SOCEMPRE.NDX"); }},
      {"renamed over by a copy of itself",
       [](const fs::path& f) {
         fs::copy_file(f / "SOCEMPRE.NDX", f / "OTRO.NDX");
         fs::rename(f / "OTRO.NDX", f / "SOCEMPRE.NDX");
       }},
      {"rebuilt by another copy",
       [](const fs::path& f) {
         platform::Table::open(f / "SOCEMPRE.DBF")->buildIndex(f / "SOCEMPRE.NDX", "NUMERO");
       }},
  };
  for (const IndexChange& c : changes) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    store::testing::writeShippedFiles(folder.path());
    {
      platform::WorkAreas areas;
      std::string failure;
      ASSERT_TRUE(store::openTables(areas, folder.path(), failure)) << failure;
      platform::Table& empre = areas["EMPRE"];
      for (int n = 1; n <= 3; ++n) {
        empre.appendBlank();
        empre.put("NUMERO", double(n));
      }
      empre.unlockAll();
    }
    Creator waiting(folder.path());
    ASSERT_EQ(waiting.line(), "ready");
    c.change(folder.path());
    Creator other(folder.path());
    ASSERT_EQ(other.line(), "ready");
    other.start();
    EXPECT_EQ(other.line(), "created 4");
    EXPECT_EQ(other.wait(), 0);
    waiting.start();
    EXPECT_EQ(waiting.line(), "created 5");
    EXPECT_EQ(waiting.wait(), 0);
  }
}

}  // namespace
