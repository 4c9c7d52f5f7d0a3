// Several processes changing or rebuilding one index file at once while this one reads it: no
// change is lost, no reader ever meets a half-written page, and a rebuild is followed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/ndx_index.h"

extern char** environ;

namespace fs = std::filesystem;
using mx::platform::KeyType;
using mx::platform::NdxIndex;

namespace {

pid_t spawnHelper(const char* name, const fs::path& file, unsigned a, unsigned b) {
  std::string exe = std::string(MX_HELPER_DIR "/") + name;
  std::string f = file.string(), as = std::to_string(a), bs = std::to_string(b);
  char* argv[] = {exe.data(), f.data(), as.data(), bs.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

pid_t spawnWriter(const fs::path& file, unsigned first, unsigned count) {
  return spawnHelper("ndx_writer", file, first, count);
}

std::string sectionKey(unsigned r) {
  char key[8];
  std::snprintf(key, sizeof key, "%3u%s", r % 97, r % 2 ? "PE" : "B ");
  return key;
}

TEST(NdxSharing, ConcurrentWritersLoseNothingAndReadersSeeWholePages) {
  fs::path dir = fs::temp_directory_path() / ("ndx_sharing_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path file = dir / "SOCDATOS.NDX";
  auto reader = NdxIndex::build(file, "str(EMPRESA)+APARTADO", KeyType::Character, 5, {});

  const unsigned count = 1200;
  const unsigned firsts[] = {1, 100001, 200001};
  std::vector<pid_t> writers;
  for (unsigned first : firsts) {
    pid_t pid = spawnWriter(file, first, count);
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }

  // Read while they write: every full listing is in order (entries() checks that) and every
  // walk ends.
  int running = static_cast<int>(writers.size());
  int reads = 0;
  std::vector<int> statuses;
  while (running > 0) {
    EXPECT_NO_THROW({
      reader->entries();
      int steps = 0;
      for (auto r = reader->seek(" 50"); r && steps < 10000; r = reader->next()) ++steps;
    });
    ++reads;
    for (pid_t& pid : writers) {
      int status = 0;
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        statuses.push_back(status);
        pid = 0;
        --running;
      }
    }
  }
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(reads, 1);

  std::vector<std::pair<std::string, std::uint32_t>> expected;
  for (unsigned first : firsts) {
    for (unsigned r = first; r < first + count; ++r) {
      if ((r - first) % 3 == 0) continue;  // removed again by the writer
      char key[8];
      std::snprintf(key, sizeof key, "%3u%s", r % 97, r % 2 ? "PE" : "B ");
      expected.emplace_back(key, r);
    }
  }
  std::sort(expected.begin(), expected.end());
  auto all = reader->entries();
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i].key, expected[i].first) << i;
    ASSERT_EQ(all[i].recno, expected[i].second) << i;
  }
  fs::remove_all(dir);
}

// Another process rebuilds the file over and over while this one walks the copy it opened
// first: every walk, whichever files it crosses, lists the same entries in order, and once the
// rebuilds end the next move is on the last file built.
TEST(NdxSharing, RebuildsByAnotherProcessAreFollowedByTheNextMove) {
  fs::path dir = fs::temp_directory_path() / ("ndx_rebuild_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path file = dir / "SOCDATOS.NDX";
  const unsigned keys = 600;
  std::vector<mx::platform::IndexEntry> start;
  std::vector<std::pair<std::string, std::uint32_t>> expected;
  for (unsigned r = 1; r <= keys; ++r) {
    start.push_back({sectionKey(r), r});
    expected.emplace_back(sectionKey(r), r);
  }
  std::sort(expected.begin(), expected.end());
  auto reader = NdxIndex::build(file, "str(EMPRESA)+APARTADO", KeyType::Character, 5, start);

  pid_t rebuilder = spawnHelper("ndx_rebuilder", file, keys, 200);
  ASSERT_GT(rebuilder, 0);
  int walks = 0, status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(rebuilder, &status, WNOHANG)) == 0) {
    std::vector<std::uint32_t> walk;
    ASSERT_NO_THROW({
      for (auto r = reader->first(); r && walk.size() <= keys; r = reader->next())
        walk.push_back(*r);
    });
    if (!walk.empty() && walk.back() == 99999) walk.pop_back();  // the last build's extra key
    ASSERT_EQ(walk.size(), expected.size()) << "walk " << walks;
    for (std::size_t i = 0; i < walk.size(); ++i) ASSERT_EQ(walk[i], expected[i].second) << i;
    ++walks;
  }
  ASSERT_EQ(ended, rebuilder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(walks, 0);
  EXPECT_EQ(reader->last(), 99999u);
  EXPECT_EQ(reader->seek("999"), 99999u);
  fs::remove_all(dir);
}

}  // namespace
