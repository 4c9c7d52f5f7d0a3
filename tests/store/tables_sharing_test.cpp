// Several copies of the program on one folder of tables: simultaneous first starts, and copies
// creating companies and saving sections while the indexes are rebuilt and deleted under them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../platform/table_peer_process.h"
#include "../platform/table_test_support.h"
#include "platform/ndx_index.h"
#include "platform/ndx_stamp.h"
#include "platform/table.h"
#include "store/tables.h"
#include "store_fixture.h"

namespace mx::store {
namespace {
namespace fs = std::filesystem;
using platform::testing::Peer;
using testing::ScratchFolder;

// office_copy processes started in one folder.
class Copies {
 public:
  Copies(const fs::path& folder, int copies, int companies) {
    for (int i = 0; i < copies; ++i)
      copies_.push_back(std::make_unique<Peer>(std::vector<std::string>{std::to_string(companies)},
                                               folder.string(), "office_copy"));
  }
  // The inode of each index file each copy uses once started, by index name.
  std::map<std::string, std::set<std::string>> started() {
    std::map<std::string, std::set<std::string>> inodes;
    for (auto& copy : copies_)
      for (std::string line = copy->readLine(); line != "ready"; line = copy->readLine()) {
        if (line.empty() || line.starts_with("failed")) {
          ADD_FAILURE() << "a copy did not start: " << line;
          return inodes;
        }
        inodes[line.substr(0, line.find(' '))].insert(line.substr(line.find(' ') + 1));
      }
    return inodes;
  }
  void go() {
    for (auto& copy : copies_) copy->send("go");
  }
  // Runs `meanwhile` until every copy is done; the numbers they created, in order of creation.
  std::vector<int> created(const std::function<void()>& meanwhile = {}) {
    std::vector<int> numbers;
    std::size_t done = 0;
    std::vector<bool> finished(copies_.size(), false);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (done < copies_.size() && std::chrono::steady_clock::now() < limit) {
      for (std::size_t i = 0; i < copies_.size(); ++i) {
        if (finished[i] || !copies_[i]->saysSomething(0)) continue;
        const std::string line = copies_[i]->readLine();
        if (line.starts_with("created "))
          numbers.push_back(std::stoi(line.substr(8)));
        else if (line == "done")
          finished[i] = true, ++done;
        else
          ADD_FAILURE() << "copy " << i << ": " << line, finished[i] = true, ++done;
      }
      if (meanwhile) meanwhile();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done, copies_.size()) << "copies still at work after 40 s";
    for (auto& copy : copies_) EXPECT_EQ(copy->wait(), 0);
    return numbers;
  }

 private:
  std::vector<std::unique_ptr<Peer>> copies_;
};

// Every company of `numbers` once in SOCEMPRE, its sections saved once each, and every index
// holding exactly the keys of its table and stamped with the table's count.
void expectOfficeWhole(const fs::path& folder, std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end())
      << "a number was handed out twice";
  for (const TableInfo& info : tableInfos()) {
    // An index deleted last is built by the next copy that opens its table (below).
    if (!fs::exists(folder / info.index)) continue;
    auto table = platform::Table::open(folder / info.table);
    const auto stamp = platform::NdxIndex::open(folder / info.index)->stamp();
    ASSERT_TRUE(stamp.has_value()) << info.index;
    EXPECT_FALSE(stamp->changing) << info.index;
    EXPECT_EQ(stamp->count, table->recordCount()) << info.index;
    struct stat held {
    }, attached{};
    ASSERT_EQ(::stat((folder / info.index).c_str(), &held), 0);
    table->attachIndex(folder / info.index);
    ASSERT_EQ(::stat((folder / info.index).c_str(), &attached), 0);
    EXPECT_EQ(held.st_ino, attached.st_ino) << info.index << " did not describe its table";
    platform::testing::expectIndexMatchesTable(*table, folder / info.index);
  }
  platform::testing::DeletedHiddenGuard shown(false);
  auto empre = platform::Table::open(folder / "SOCEMPRE.DBF");
  std::vector<int> held;
  for (std::uint32_t r = 1; r <= empre->recordCount(); ++r) {
    empre->go(r);
    held.push_back(static_cast<int>(empre->getNumber("NUMERO")));
  }
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, numbers);
  platform::WorkAreas areas;
  std::string failure;
  ASSERT_TRUE(openTables(areas, folder, failure)) << failure;
  for (int n : numbers) {
    char key[8];
    for (const auto& [code, value] : {std::pair{"B ", n * 10 + 1}, std::pair{"PE", n * 10 + 2}}) {
      std::snprintf(key, sizeof key, "%3d%s", n, code);
      platform::Table& datos = areas["DATOS"];
      ASSERT_TRUE(datos.seek(key)) << key;
      EXPECT_EQ(datos.getNumber(kFirstValueField), value) << key;
      datos.skip();
      EXPECT_TRUE(datos.eof() || datos.currentKey() != key) << key << " saved twice";
    }
    std::snprintf(key, sizeof key, "%3dI1", n);
    EXPECT_TRUE(areas["CARAC"].seek(key)) << key;
  }
  EXPECT_FALSE(areas["DATOS"].seek("  0")) << "a section under the blank company";
}

TEST(TablesSharing, SimultaneousFirstStartsBuildEachIndexOnce) {
  ScratchFolder folder;
  testing::writeShippedFiles(folder.path());
  Copies copies(folder.path(), 8, 1);
  for (const auto& [index, inodes] : copies.started())
    EXPECT_EQ(inodes.size(), 1u) << index << " was built by more than one copy";
  copies.go();
  const std::vector<int> numbers = copies.created();
  EXPECT_EQ(numbers.size(), 8u);
  expectOfficeWhole(folder.path(), numbers);
}

TEST(TablesSharing, CopiesAtWorkWhileIndexesAreRebuiltLoseAndDuplicateNothing) {
  ScratchFolder folder;
  testing::writeShippedFiles(folder.path());
  platform::WorkAreas areas;
  std::string failure;
  ASSERT_TRUE(openTables(areas, folder.path(), failure)) << failure;
  Copies copies(folder.path(), 6, 4);
  copies.started();
  copies.go();
  // Meanwhile another copy rebuilds the section and company indexes, and another tool deletes
  // the text section index, again and again.
  int round = 0;
  const std::vector<int> numbers = copies.created([&] {
    switch (++round % 3) {
      case 0:
        areas["DATOS"].buildIndex(folder.path() / "SOCDATOS.NDX", "str(EMPRESA)+APARTADO");
        break;
      case 1:
        areas["EMPRE"].buildIndex(folder.path() / "SOCEMPRE.NDX", "NUMERO");
        break;
      default:
        fs::remove(folder.path() / "SOCCARAC.NDX");
    }
  });
  EXPECT_EQ(numbers.size(), 24u);
  EXPECT_GT(round, 6);
  areas.closeAll();
  expectOfficeWhole(folder.path(), numbers);
}

}  // namespace
}  // namespace mx::store
