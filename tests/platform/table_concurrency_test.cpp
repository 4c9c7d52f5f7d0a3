// Several processes on one table: record and table locks between them, appends at the same
// time, and writes seen by the other process's next seek.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/ndx_index.h"
#include "platform/table.h"
#include "table_peer_process.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::Peer;
using testing::TempDir;

// Each test gets a fresh table of three records for companies 5, 6 and 7, each with APARTADO "B "
// and VALOR1 1. Its index key is str(EMPRESA)+APARTADO, so company 6 has the key "  6B ".
class TableSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(dir / "SOCDATOS.DBF", testing::sectionFields());
    table = Table::open(dir / "SOCDATOS.DBF");
    table->buildIndex(dir / "SOCDATOS.NDX", "str(EMPRESA)+APARTADO");
    for (int company : {5, 6, 7}) {
      table->appendBlank();
      table->put("EMPRESA", double(company));
      table->put("APARTADO", "B ");
      table->put("VALOR1", 1.0);
    }
    // Appends and puts leave record locks held; they are released so that peer processes can lock.
    table->unlockAll();
  }
  std::string dbf() const { return (dir / "SOCDATOS.DBF").string(); }
  std::string ndx() const { return (dir / "SOCDATOS.NDX").string(); }

  TempDir dir;
  std::unique_ptr<Table> table;
};

TEST_F(TableSharing, RecordLockedByOneProcessIsRefusedToTheOther) {
  // The peer process locks record 2 and stays alive, keeping the lock, until its input is closed.
  Peer peer({"lock", dbf(), "2"});
  ASSERT_EQ(peer.readLine(), "locked");
  // While another process holds record 2, that record and the whole table are refused, but record
  // 1 is free.
  EXPECT_FALSE(table->lockRecord(2));
  EXPECT_FALSE(table->lockTable());
  EXPECT_TRUE(table->lockRecord(1));
  table->appendBlank();  // a record lock elsewhere does not stop appends
  EXPECT_EQ(table->recordCount(), 4u);
  table->unlockAll();
  // The first peer still holds record 2, so a second process is refused it too.
  Peer second({"lock", dbf(), "2"});
  EXPECT_EQ(second.readLine(), "busy");
  peer.closeInput();
  EXPECT_EQ(peer.wait(), 0);
  // Once the peer exits, its lock is gone and this process gets record 2.
  EXPECT_TRUE(table->lockRecord(2));  // the lock went with the process
}

TEST_F(TableSharing, TableLockedByOneProcessStopsTheOthersLocksAndAppends) {
  // A record lock held here is enough to refuse another process's table lock.
  ASSERT_TRUE(table->lockRecord(3));
  {
    Peer refused({"locktable", dbf()});
    EXPECT_EQ(refused.readLine(), "busy");
  }
  table->unlockAll();
  Peer peer({"locktable", dbf()});
  ASSERT_EQ(peer.readLine(), "locked");
  EXPECT_FALSE(table->lockRecord(1));
  try {
    // Appending under another process's table lock throws Conflict and leaves the count at 3.
    table->appendBlank();
    ADD_FAILURE() << "appended under another user's table lock";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), TableError::Kind::Conflict);
  }
  EXPECT_EQ(table->recordCount(), 3u);
  peer.closeInput();
  peer.wait();
  EXPECT_TRUE(table->lockTable());
}

TEST_F(TableSharing, AppendsAtTheSameTimeLoseAndDuplicateNothing) {
  constexpr int kEach = 150;
  // Each peer appends kEach records for its company; the ready/go handshake starts both together
  // with this process's own loop.
  Peer a({"append", dbf(), ndx(), "10", std::to_string(kEach)});
  Peer b({"append", dbf(), ndx(), "20", std::to_string(kEach)});
  ASSERT_EQ(a.readLine(), "ready");
  ASSERT_EQ(b.readLine(), "ready");
  a.send("go");
  b.send("go");
  // This process appends too while the peers run.
  for (int i = 1; i <= kEach; ++i) {
    table->appendBlank();
    table->put("EMPRESA", 30.0);
    table->put("APARTADO", "B ");
    table->put("VALOR1", double(i));
    // Each new record's lock is released at once so that the peers are not blocked by it.
    table->unlockRecord(table->recno());
  }
  EXPECT_EQ(a.readLine(), "done");
  EXPECT_EQ(b.readLine(), "done");
  EXPECT_EQ(a.wait(), 0);
  EXPECT_EQ(b.wait(), 0);

  ASSERT_EQ(table->recordCount(), 3u + 3 * kEach);
  const std::string bytes = testing::readBytes(dir / "SOCDATOS.DBF");
  // Six 32-byte header blocks plus a terminator, then 453 records of 42 bytes, then the end mark:
  // 193 + 19026 + 1 = 19220 bytes.
  EXPECT_EQ(bytes.size(), 32u * 6 + 1 + (3 + 3 * kEach) * 42u + 1);
  EXPECT_EQ(bytes.back(), 0x1A);
  // Each company's records, read in index order, are 1..kEach in append order, once each.
  for (const char* company : {" 10B ", " 20B ", " 30B "}) {
    std::vector<int> values;
    std::uint32_t lastRecno = 0;
    // Seeks to the company's first key, then skips while the key matches; equal keys must come in
    // ascending record number.
    for (bool hit = table->seek(company); hit && !table->eof() && table->currentKey() == company;
         table->skip()) {
      values.push_back(int(table->getNumber("VALOR1")));
      EXPECT_GT(table->recno(), lastRecno) << company;
      lastRecno = table->recno();
    }
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i) expected[i] = i + 1;
    EXPECT_EQ(values, expected) << company;
  }
  // The index holds exactly the keys a scan of the table gives.
  std::multimap<std::string, std::uint32_t> scanned;
  for (std::uint32_t n = 1; n <= table->recordCount(); ++n) {
    table->go(n);
    // A multimap keeps equal keys in insertion order, here ascending record number, so the index
    // must order duplicates the same way.
    scanned.emplace(table->currentKey(), n);
  }
  const auto entries = NdxIndex::open(dir / "SOCDATOS.NDX")->entries();
  ASSERT_EQ(entries.size(), scanned.size());
  auto it = scanned.begin();
  for (const IndexEntry& e : entries) {
    EXPECT_EQ(e.key, it->first);
    EXPECT_EQ(e.recno, it->second);
    ++it;
  }
}

TEST_F(TableSharing, WriteByOneProcessIsSeenByTheOthersNextSeek) {
  ASSERT_TRUE(table->seek("  6B "));
  EXPECT_EQ(table->getNumber("VALOR1"), 1);
  // The writer sets VALOR1 of the record found by the key and exits before this process reads.
  Peer writer({"write", dbf(), ndx(), "  6B ", "42.5"});
  ASSERT_EQ(writer.wait(), 0);
  // A new seek reads the record from disk again and sees the other process's value.
  ASSERT_TRUE(table->seek("  6B "));
  EXPECT_EQ(table->getNumber("VALOR1"), 42.5);
  table->go(1);
  // In index order record 1 (company 5) is followed by company 6's record, which also shows the
  // new value.
  table->skip();
  EXPECT_EQ(table->getNumber("VALOR1"), 42.5);

  // With no argument, lockRecord locks the current record, company 6's.
  ASSERT_TRUE(table->lockRecord());
  table->put("VALOR1", 7.25);
  table->unlockAll();
  Peer reader({"read", dbf(), ndx(), "  6B "});
  EXPECT_EQ(reader.readLine(), "7.25");

  Peer appender({"append", dbf(), ndx(), "8", "1"});
  ASSERT_EQ(appender.readLine(), "ready");
  appender.send("go");
  ASSERT_EQ(appender.readLine(), "done");
  // The count read here includes the other process's append, and the seek finds company 8's record
  // at number 4.
  EXPECT_EQ(table->recordCount(), 4u);
  EXPECT_TRUE(table->seek("  8B "));
  EXPECT_EQ(table->recno(), 4u);
}

}  // namespace
}  // namespace mx::platform
