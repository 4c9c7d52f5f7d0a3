// An index that knows which state of its table it describes and which file is at its name:
// a copy that died mid-change, index files deleted, replaced or rebuilt under a running copy,
// rebuilds racing key writes, and opening a table while another copy appends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ndx_file.h"
#include "platform/ndx_index.h"
#include "platform/table.h"
#include "table_peer_process.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::expectIndexMatchesTable;
using testing::Peer;
using testing::TempDir;
namespace fs = std::filesystem;

void appendSection(Table& t, int company) {
  t.appendBlank();
  t.put("EMPRESA", double(company));
  t.put("APARTADO", "B ");
  t.put("VALOR1", 1.0);
  t.unlockAll();
}

// Companies 5, 6 and 7, one "B " section each, indexed on str(EMPRESA)+APARTADO.
class IndexStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(dir / "SOCDATOS.DBF", testing::sectionFields());
    table = Table::open(dir / "SOCDATOS.DBF");
    table->buildIndex(dir / "SOCDATOS.NDX", "str(EMPRESA)+APARTADO");
    for (int company : {5, 6, 7}) appendSection(*table, company);
  }
  // How many records a seek of the company finds, with those after it under its key.
  static int sectionsOf(Table& t, int company) {
    char key[4];
    std::snprintf(key, sizeof key, "%3d", company);
    int n = 0;
    for (bool hit = t.seek(key); hit && !t.eof() && t.currentKey().starts_with(key); t.skip()) ++n;
    return n;
  }
  std::unique_ptr<Table> opened() {
    auto t = Table::open(dir / "SOCDATOS.DBF");
    t->attachIndex(dir / "SOCDATOS.NDX");
    return t;
  }
  std::string dbf() const { return (dir / "SOCDATOS.DBF").string(); }
  std::string ndx() const { return (dir / "SOCDATOS.NDX").string(); }

  TempDir dir;
  std::unique_ptr<Table> table;
  testing::DeletedHiddenGuard hidden{true};
};

void overwrite(const fs::path& file, off_t at, const std::string& bytes) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The record bytes of section "B " of a company: flag, EMPRESA (3), APARTADO (2), three values.
std::string sectionRecord(int company) {
  char head[7];
  std::snprintf(head, sizeof head, " %3dB ", company);
  return head + std::string(36, ' ');
}
constexpr off_t kHeader = 32 * 6 + 1;
constexpr off_t kRecord = 42;

// What a copy killed half-way through a change leaves: the table changed, the index not.
struct DiedMidChange {
  const char* what;
  void (*leave)(const fs::path& dbf, const fs::path& ndx);
  int company;  // found afterwards with one section
  int gone;     // found no more (0: none)
};
void PrintTo(const DiedMidChange& c, std::ostream* os) {
  *os << c.what;
}

class CopyDiedMidChange : public IndexStamp, public ::testing::WithParamInterface<DiedMidChange> {};

TEST_P(CopyDiedMidChange, RunningAndNewCopiesRebuildTheIndexAndFindTheRecord) {
  const DiedMidChange& c = GetParam();
  auto running = opened();
  ASSERT_EQ(sectionsOf(*running, 5), 1);
  c.leave(dir / "SOCDATOS.DBF", dir / "SOCDATOS.NDX");
  auto fresh = opened();
  for (Table* t : {running.get(), fresh.get()}) {
    EXPECT_EQ(sectionsOf(*t, c.company), 1) << (t == fresh.get() ? "new copy" : "running copy");
    if (c.gone != 0) {
      EXPECT_EQ(sectionsOf(*t, c.gone), 0);
    }
  }
  expectIndexMatchesTable(*fresh, dir / "SOCDATOS.NDX");
}

INSTANTIATE_TEST_SUITE_P(
    Kills, CopyDiedMidChange,
    ::testing::Values(DiedMidChange{"AppendCountedButNotIndexed",
                                    [](const fs::path& dbf, const fs::path&) {
                                      overwrite(dbf, kHeader + 3 * kRecord,
                                                sectionRecord(8) + "\x1A");
                                      overwrite(dbf, 4, std::string("\x04\0\0\0", 4));
                                    },
                                    8, 0},
                      DiedMidChange{"KeyWrittenButIndexNotUpdated",
                                    [](const fs::path& dbf, const fs::path& ndx) {
                                      overwrite(dbf, kHeader + kRecord + 1, "  9");
                                      // the mark a key writer sets first, with the token of
                                      // a copy that no longer runs
                                      overwrite(ndx, 472, std::string(8, '\x01') + "MXCHANGE");
                                    },
                                    9, 6},
                      DiedMidChange{"KeyWrittenStampLeftChanging",
                                    [](const fs::path& dbf, const fs::path& ndx) {
                                      overwrite(dbf, kHeader + kRecord + 1, "  9");
                                      overwrite(ndx, 490, "C");  // stamp state: being changed
                                    },
                                    9, 6}),
    [](const auto& info) { return std::string(info.param.what); });

// Another copy or tool replaces the index file at its name while this copy holds it open; a
// third copy then appends company 8. The copy that held the old file must find company 8 and
// keep the file at the name in step with the table.
// Before the replacement the running copy appends company 9, which the replaced file may lack.
struct Replacement {
  const char* what;
  void (*replace)(Table& running, const fs::path& dir);
};
void PrintTo(const Replacement& c, std::ostream* os) {
  *os << c.what;
}

class IndexReplacedUnderARunningCopy : public IndexStamp,
                                       public ::testing::WithParamInterface<Replacement> {};

TEST_P(IndexReplacedUnderARunningCopy, RunningCopyFollowsTheNameAndLosesNothing) {
  ASSERT_EQ(sectionsOf(*table, 5), 1);
  GetParam().replace(*table, dir.path());
  {
    Peer other({"append", dbf(), ndx(), "8", "3"});
    ASSERT_EQ(other.readLine(), "ready");
    other.send("go");
    ASSERT_EQ(other.readLine(), "done");
    ASSERT_EQ(other.wait(), 0);
  }
  EXPECT_EQ(sectionsOf(*table, 8), 3);
  EXPECT_EQ(sectionsOf(*table, 9), 1);
  appendSection(*table, 10);
  EXPECT_EQ(sectionsOf(*opened(), 10), 1);
  expectIndexMatchesTable(*table, dir / "SOCDATOS.NDX");
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, IndexReplacedUnderARunningCopy,
    ::testing::Values(Replacement{"DeletedByAnotherTool",
                                  [](Table& running, const fs::path& dir) {
                                    appendSection(running, 9);
                                    fs::remove(dir / "SOCDATOS.NDX");
                                  }},
                      Replacement{"RenamedOverByAnOldCopy",
                                  [](Table& running, const fs::path& dir) {
                                    fs::copy_file(dir / "SOCDATOS.NDX", dir / "OLD.NDX");
                                    appendSection(running, 9);
                                    fs::rename(dir / "OLD.NDX", dir / "SOCDATOS.NDX");
                                  }},
                      Replacement{"RebuiltByAnotherCopy",
                                  [](Table& running, const fs::path& dir) {
                                    appendSection(running, 9);
                                    Table::open(dir / "SOCDATOS.DBF")
                                        ->buildIndex(dir / "SOCDATOS.NDX", "str(EMPRESA)+APARTADO");
                                  }}),
    [](const auto& info) { return std::string(info.param.what); });

// A walk through the index that was under way when another tool deleted the file goes on in
// the file at the name once the name is due to be checked again: it finds what another copy
// wrote there since.
TEST_F(IndexStamp, AWalkUnderWayMovesToTheFileAtTheName) {
  ASSERT_TRUE(table->seek("  5"));
  fs::remove(dir / "SOCDATOS.NDX");
  {
    Peer other({"append", dbf(), ndx(), "6", "2"});
    ASSERT_EQ(other.readLine(), "ready");
    other.send("go");
    ASSERT_EQ(other.readLine(), "done");
    ASSERT_EQ(other.wait(), 0);
  }
  std::this_thread::sleep_for(2 * ndx::File::kNameCheckInterval);
  int six = 0;
  for (table->skip(); !table->eof() && table->currentKey().starts_with("  6"); table->skip()) ++six;
  EXPECT_EQ(six, 3);
}

// Another copy appends records and keys each a moment later, while this one rebuilds the index
// again and again: every record ends in the index under the key it was given, none under the
// blank key it had between its append and its key.
TEST_F(IndexStamp, RebuildsNeverLoseAKeyWrittenByAnotherCopy) {
  Peer other({"append", dbf(), ndx(), "8", "150", "300"});
  ASSERT_EQ(other.readLine(), "ready");
  other.send("go");
  int rebuilds = 0;
  while (!other.saysSomething(0)) {
    table->buildIndex(dir / "SOCDATOS.NDX", "str(EMPRESA)+APARTADO");
    ++rebuilds;
  }
  ASSERT_EQ(other.readLine(), "done");
  ASSERT_EQ(other.wait(), 0);
  EXPECT_GT(rebuilds, 1);
  EXPECT_EQ(sectionsOf(*opened(), 8), 150);
  EXPECT_EQ(sectionsOf(*opened(), 0), 0);
  expectIndexMatchesTable(*table, dir / "SOCDATOS.NDX");
}

bool changeMarkSet(const fs::path& ndx) {
  std::ifstream f(ndx, std::ios::binary);
  std::string mark(8, '\0');
  f.seekg(480);
  f.read(mark.data(), 8);
  return mark == "MXCHANGE";
}

// A byte of the index header that no one uses: a rebuild writes the file afresh without it.
constexpr off_t kSentinel = 400;
bool sentinelKept(const fs::path& ndx) {
  std::ifstream f(ndx, std::ios::binary);
  f.seekg(kSentinel);
  return f.get() == '#';
}

// A copy keeps its change mark on the index between its changes. While it runs, other copies
// trust the index (no rebuild) and see its changes; once it is killed, its mark reads as left
// midway and the index is rebuilt from the table, losing nothing. A copy that closes normally
// clears its mark.
TEST_F(IndexStamp, AMarkIsTrustedWhileItsCopyRunsAndRebuiltAfterItDies) {
  const fs::path file = dir / "SOCDATOS.NDX";
  table->flush();  // the stamp up to date, so that openers need no rebuild
  overwrite(file, kSentinel, "#");
  Peer holder({"appendhold", dbf(), ndx(), "8", "3"});
  ASSERT_EQ(holder.readLine(), "done");
  EXPECT_TRUE(changeMarkSet(file));
  EXPECT_EQ(sectionsOf(*table, 8), 3);
  EXPECT_EQ(sectionsOf(*opened(), 8), 3);
  appendSection(*table, 9);
  EXPECT_TRUE(sentinelKept(file)) << "a live copy's mark was taken for a crash";

  holder.kill();
  holder.wait();
  // The running copy's last change put its own mark there: another copy changes the index
  // last and is killed.
  table->flush();
  {
    Peer again({"appendhold", dbf(), ndx(), "10", "1"});
    ASSERT_EQ(again.readLine(), "done");
    ASSERT_TRUE(sentinelKept(file));
    again.kill();
    again.wait();
  }
  auto fresh = opened();
  EXPECT_FALSE(sentinelKept(file)) << "a dead copy's mark was trusted";
  for (Table* t : {table.get(), fresh.get()})
    for (int company : {8, 9, 10}) EXPECT_EQ(sectionsOf(*t, company), company == 8 ? 3 : 1);
  expectIndexMatchesTable(*fresh, file);

  appendSection(*table, 11);
  EXPECT_TRUE(changeMarkSet(file));
  fresh.reset();
  table.reset();
  EXPECT_FALSE(changeMarkSet(file));
}

// A copy that opens the table while another appends reads a header whose count the file holds:
// a save in progress is never taken for a truncated table.
TEST_F(IndexStamp, OpeningWhileAnotherCopyAppendsNeverSeesDamage) {
  Peer other({"appendmany", dbf(), "20000"});
  ASSERT_EQ(other.readLine(), "ready");
  other.send("go");
  int opens = 0;
  while (!other.saysSomething(0)) {
    try {
      Table::open(dir / "SOCDATOS.DBF");
      ++opens;
    } catch (const TableError& e) {
      ADD_FAILURE() << "open " << opens + 1 << ": " << e.what();
      break;
    }
  }
  EXPECT_EQ(other.readLine(), "done");
  EXPECT_EQ(other.wait(), 0);
  EXPECT_GT(opens, 10);
}

}  // namespace
}  // namespace mx::platform
