// Several processes changing one index file at once while this one reads it: no change is
// lost, and no reader ever meets a half-written page.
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

pid_t spawnWriter(const fs::path& file, unsigned first, unsigned count) {
  std::string exe = MX_HELPER_DIR "/ndx_writer";
  std::string f = file.string(), a = std::to_string(first), b = std::to_string(count);
  char* argv[] = {exe.data(), f.data(), a.data(), b.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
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

}  // namespace
