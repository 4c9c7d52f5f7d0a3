// A crash after any single write of a company creation, a section save or a run of index page
// splits: the folder, opened afresh, must hold everything saved before, hand out no number
// twice, and have indexes that match their tables.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "crash_scenarios.h"
#include "fault_file_io.h"
#include "platform/ndx_index.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::FaultFileIo;
using testing::Office;
using testing::Saved;
using testing::Scenario;
using testing::TempDir;
namespace fs = std::filesystem;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The index holds exactly one entry per record of the table, under the record's key.
void expectIndexMatches(Table& table, const fs::path& ndx, const std::string& at) {
  std::vector<IndexEntry> expected;
  const std::uint32_t count = table.recordCount();
  for (std::uint32_t n = 1; n <= count; ++n) {
    table.go(n);
    expected.push_back({table.currentKey(), n});
  }
  std::vector<IndexEntry> held = NdxIndex::open(ndx)->entries();
  auto order = [](const IndexEntry& a, const IndexEntry& b) {
    return a.key != b.key ? a.key < b.key : a.recno < b.recno;
  };
  std::sort(expected.begin(), expected.end(), order);
  std::sort(held.begin(), held.end(), order);
  ASSERT_EQ(held.size(), expected.size()) << at << ": " << ndx.filename();
  for (std::size_t i = 0; i < held.size(); ++i) {
    ASSERT_EQ(held[i].recno, expected[i].recno) << at << ": " << ndx.filename();
    ASSERT_EQ(held[i].key, expected[i].key) << at << ": " << ndx.filename();
  }
}

// What a crash must leave, seen by a fresh engine: both indexes match their tables, every
// thing saved is found by its key, no company number is held twice, and the next company
// gets a number nobody holds.
void verifyOffice(const fs::path& dir, const std::vector<Saved>& saved, const std::string& at) {
  Office o = testing::openOffice(dir);
  expectIndexMatches(*o.empre, dir / "EMPRE.NDX", at);
  expectIndexMatches(*o.datos, dir / "DATOS.NDX", at);
  for (const Saved& s : saved) {
    if (s.apartado.empty()) {
      ASSERT_TRUE(o.empre->seek(double(s.company))) << at << ": company " << s.company;
      EXPECT_EQ(trimmed(o.empre->getText("NOMBRE")), testing::companyName(s.company)) << at;
    } else {
      const std::string key = testing::sectionKey(s.company, s.apartado);
      ASSERT_TRUE(o.datos->seek(key)) << at << ": section key '" << key << "'";
      EXPECT_EQ(o.datos->getNumber("V01"), testing::sectionValue(s.company, s.apartado)) << at;
    }
  }
  std::set<int> numbers;
  for (std::uint32_t n = 1; n <= o.empre->recordCount(); ++n) {
    o.empre->go(n);
    const int number = static_cast<int>(o.empre->getNumber("NUMERO"));
    if (number != 0) {
      EXPECT_TRUE(numbers.insert(number).second) << at << ": number " << number;
    }
  }
  const int next = testing::createCompany(*o.empre);
  EXPECT_EQ(numbers.count(next), 0u) << at << ": number " << next << " handed out again";
  EXPECT_EQ(next, *numbers.rbegin() + 1) << at;
}

void copyFolder(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::directory_iterator(from))
    fs::copy_file(e.path(), to / e.path().filename());
}

class TableCrash : public ::testing::TestWithParam<Scenario> {};

// In this process: the world stops after write n (nothing later reaches the disk), the
// engine's objects are dropped and the folder is opened afresh. For company creations every
// other crash point also lets a copy that had the folder open before the crash go on first.
TEST_P(TableCrash, EveryWriteCutShortLeavesTheFolderWhole) {
  const Scenario scenario = GetParam();
  TempDir base;
  testing::makeScenarioOffice(scenario, base.path());
  int n = 1;
  for (;; ++n) {
    ASSERT_LT(n, 1000) << "the scenario never ends";
    TempDir dir;
    copyFolder(base.path(), dir.path());
    const std::string at =
        std::string(testing::scenarioName(scenario)) + ", crash after write " + std::to_string(n);
    std::vector<Saved> saved = testing::scenarioBaseline(scenario);
    const bool survivor = scenario == Scenario::Creation && n % 2 == 0;
    Office before;
    if (survivor) before = testing::openOffice(dir.path());
    bool crashed = false;
    {
      FaultFileIo io;
      io.crashAfter(n);
      try {
        Office o = testing::openOffice(dir.path());
        testing::runScenario(scenario, o, [&](Saved s) { saved.push_back(s); });
      } catch (const FaultFileIo::Crash&) {
        crashed = true;
      }
    }
    if (survivor) {
      const int number = testing::createCompany(*before.empre);
      saved.push_back({number, ""});
      before = Office{};
    }
    verifyOffice(dir.path(), saved, at);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
    if (!crashed) break;
  }
  EXPECT_GT(n, 20) << "too few writes to be the scenario meant";
}

// Company creations in a process of its own that ends at the crash, checked by this one.
TEST(TableCrashInAProcess, EveryWriteOfCompanyCreationsCutShortLeavesTheFolderWhole) {
  const Scenario scenario = Scenario::Creation;
  TempDir base;
  testing::makeScenarioOffice(scenario, base.path());
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "the scenario never ends";
    TempDir dir;
    copyFolder(base.path(), dir.path());
    const std::string out =
        testing::runCommand(std::string(MX_HELPER_DIR) + "/table_crasher " + dir.path().string() +
                            " " + testing::scenarioName(scenario) + " " + std::to_string(n));
    std::vector<Saved> saved = testing::scenarioBaseline(scenario);
    std::istringstream lines(out);
    std::string word;
    bool finished = false, crashed = false;
    while (lines >> word) {
      if (word == "saved") {
        Saved s;
        lines >> s.company >> s.apartado;
        if (s.apartado == "-") s.apartado.clear();
        saved.push_back(s);
      } else if (word == "finished") {
        finished = true;
      } else if (word == "crashed") {
        crashed = true;
      }
    }
    ASSERT_TRUE(finished || crashed) << out;
    verifyOffice(dir.path(), saved, out);
    if (HasFatalFailure() || HasNonfatalFailure() || finished) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TableCrash,
                         ::testing::Values(Scenario::Creation, Scenario::Section, Scenario::Split),
                         [](const auto& info) {
                           return std::string(testing::scenarioName(info.param));
                         });

}  // namespace
}  // namespace mx::platform
