// Real kills of a copy of the program creating a company: strace sends SIGKILL at its n-th
// pwrite, for every n until the creation gets through. After each kill a fresh copy creates
// the next company; no number may be held twice, no company may be lost, and the company index
// must match its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/ndx_index.h"
#include "platform/table.h"
#include "store/tables.h"
#include "store_fixture.h"

namespace {
using mx::platform::IndexEntry;
using mx::platform::NdxIndex;
using mx::platform::Table;
using mx::store::testing::ScratchFolder;
namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "cannot start";
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  ::pclose(pipe);
  return out;
}

std::string creator(const fs::path& folder, const std::string& wrapper) {
  return run("cd '" + folder.string() + "' && echo | " + wrapper +
             " '" MX_HELPER_DIR "/company_creator' 2>&1");
}

// The numbers in the company table (zero for a record a kill left blank), checking on the way
// that its index holds every record once under its key.
std::vector<int> numbersMatchingTheIndex(const fs::path& folder, const std::string& at) {
  auto table = Table::open(folder / "SOCEMPRE.DBF");
  std::vector<IndexEntry> expected;
  std::vector<int> numbers;
  for (std::uint32_t n = 1; n <= table->recordCount(); ++n) {
    table->go(n);
    numbers.push_back(static_cast<int>(table->getNumber("NUMERO")));
    expected.push_back({mx::platform::numericKey(numbers.back()), n});
  }
  auto held = NdxIndex::open(folder / "SOCEMPRE.NDX")->entries();
  auto order = [](const IndexEntry& a, const IndexEntry& b) {
    return a.key != b.key ? a.key < b.key : a.recno < b.recno;
  };
  std::sort(expected.begin(), expected.end(), order);
  std::sort(held.begin(), held.end(), order);
  EXPECT_EQ(held.size(), expected.size()) << at;
  for (std::size_t i = 0; i < std::min(held.size(), expected.size()); ++i) {
    EXPECT_EQ(held[i].recno, expected[i].recno) << at;
    EXPECT_EQ(held[i].key, expected[i].key) << at;
  }
  return numbers;
}

TEST(CompanyKill, KillAtEveryWriteOfACreationLeavesNoNumberTwice) {
  if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  ScratchFolder base;
  mx::store::testing::writeShippedFiles(base.path());
  ASSERT_NE(creator(base.path(), "").find("created 1"), std::string::npos);
  {
    auto empre = Table::open(base.path() / "SOCEMPRE.DBF");
    empre->attachIndex(base.path() / "SOCEMPRE.NDX");
    for (int n = 2; n <= 100; ++n) {
      empre->appendBlank();
      empre->put("NUMERO", double(n));
    }
    empre->unlockAll();
  }
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 200) << "the creation never got through";
    ScratchFolder dir;
    for (const auto& e : fs::directory_iterator(base.path()))
      fs::copy_file(e.path(), dir.path() / e.path().filename());
    const std::string at = "kill at pwrite " + std::to_string(n);
    const std::string killed = creator(dir.path(),
                                       "ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e "
                                       "trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when=" +
                                           std::to_string(n));
    const bool through = killed.find("created 101") != std::string::npos;
    // A fresh copy creates the next company.
    const std::string after = creator(dir.path(), "");
    ASSERT_NE(after.find("created"), std::string::npos) << at << "\n" << after;
    const int next = std::atoi(after.substr(after.find("created") + 8).c_str());
    const std::vector<int> numbers = numbersMatchingTheIndex(dir.path(), at);
    std::set<int> distinct;
    for (int number : numbers) {
      if (number != 0) {
        EXPECT_TRUE(distinct.insert(number).second) << at << ": number " << number;
      }
    }
    for (int c = 1; c <= 100; ++c) EXPECT_EQ(distinct.count(c), 1u) << at << ": company " << c;
    EXPECT_EQ(next, *std::max_element(numbers.begin(), numbers.end())) << at;
    if (HasFailure() || through) break;
  }
}

}  // namespace
