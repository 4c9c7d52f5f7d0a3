/*
 * Checks the table engine at the record level: appending, reading and writing fields, moving
 * between records, hiding deleted records, emptying a table, copying records between tables and
 * opening files by name. `numbered` builds the fixture tables, and `walk` and `walkBack` collect
 * the NUMERO values that a move loop reaches. Several tests read the raw file to check the header
 * count, each record's flag byte, the field bytes and the 0x1A end mark. `DeletedHiddenGuard` sets
 * the program-wide switch for hiding deleted records only until it goes out of scope, so later
 * tests see the switch as it was before.
 */
#include <gtest/gtest.h>

#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::DeletedHiddenGuard;
using testing::TempDir;

// A table of company numbers 1..n, appended in order and left unlocked.
std::unique_ptr<Table> numbered(const std::filesystem::path& file, int n) {
  Table::create(file, testing::mixedFields());
  auto table = Table::open(file);
  for (int i = 1; i <= n; ++i) {
    table->appendBlank();
    table->put("NUMERO", double(i));
    table->put("NOMBRE", "EMPRESA " + std::to_string(i));
  }
  // Each appendBlank leaves its new record locked, so the locks are dropped here. The tests then
  // begin with no locks held and can check that writes need one.
  table->unlockAll();
  return table;
}

std::vector<int> walk(Table& table) {
  std::vector<int> seen;
  // Stops once eof is set. While deleted records are hidden, the skips pass over them and they
  // never reach the list.
  for (table.goTop(); !table.eof(); table.skip()) seen.push_back(int(table.getNumber("NUMERO")));
  return seen;
}

std::vector<int> walkBack(Table& table) {
  std::vector<int> seen;
  // Runs from the last record down to bof, the mirror of `walk`.
  for (table.goBottom(); !table.bof(); table.skip(-1))
    seen.push_back(int(table.getNumber("NUMERO")));
  return seen;
}

TEST(TableRecords, AppendWritesRecordCountAndEndMarkAndLocksTheNewRecord) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 0);
  table->appendBlank();
  EXPECT_EQ(table->recno(), 1u);
  EXPECT_EQ(table->recordCount(), 1u);
  EXPECT_TRUE(table->holdsRecordLock(1));
  EXPECT_EQ(table->getText("NOMBRE"), std::string(10, ' '));
  table->put("NOMBRE", "ACME");
  const std::string bytes = testing::readBytes(dir / "T.DBF");
  // The header is 32 bytes plus five 32-byte field descriptors and a terminator: 32 * 6 + 1 = 193.
  // A record is one flag byte plus the field widths 3 + 10 + 8 + 8 + 1, so 31 bytes. One record
  // and the end mark give 193 + 31 + 1 = 225 bytes.
  const std::size_t header = 32 * 6 + 1, record = 1 + 3 + 10 + 8 + 8 + 1;
  ASSERT_EQ(bytes.size(), header + record + 1);
  // Byte 4 is the low byte of the record count.
  EXPECT_EQ(bytes[4], 1);
  // The flag byte and a blank NUMERO give four spaces, then NOMBRE is padded to its width of 10.
  EXPECT_EQ(bytes.substr(header, 1 + 3 + 10), "    ACME      ");
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(TableRecords, BytesOfAnInterruptedAppendBeyondTheCountAreNoRecord) {
  TempDir dir;
  numbered(dir / "T.DBF", 1).reset();
  // An append cut off after writing part of its record, before raising the count.
  std::string bytes = testing::readBytes(dir / "T.DBF");
  // Removes the end mark and leaves 9 stray bytes after the single counted record.
  bytes.pop_back();
  bytes += "  99MEDIO";
  testing::writeBytes(dir / "T.DBF", bytes);
  auto table = Table::open(dir / "T.DBF");
  // The header count still says 1, so the stray bytes are neither counted nor reachable.
  EXPECT_EQ(table->recordCount(), 1u);
  EXPECT_EQ(walk(*table), (std::vector<int>{1}));
  table->go(2);
  EXPECT_TRUE(table->eof());
  table->appendBlank();
  EXPECT_EQ(table->recno(), 2u);
  EXPECT_EQ(table->getText("NOMBRE"), std::string(10, ' '));
  const std::string after = testing::readBytes(dir / "T.DBF");
  // The new record is written over the stray bytes: 193 + 2 * 31 + 1 = 256 bytes. The last 32
  // bytes are a blank record of 31 spaces and the end mark.
  ASSERT_EQ(after.size(), 32u * 6 + 1 + 2 * 31 + 1);
  EXPECT_EQ(after.substr(after.size() - 32), std::string(31, ' ') + "\x1A");
}

TEST(TableRecords, WritesNeedTheRecordOrTableLock) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 2);
  table->go(1);
  // Each write is tried on record 1 with no lock held and must throw a Conflict error.
  for (auto write : std::vector<std::function<void()>>{[&] { table->put("NOMBRE", "X"); },
                                                       [&] { table->markDeleted(); },
                                                       [&] { table->recall(); }}) {
    try {
      write();
      ADD_FAILURE() << "write without the lock";
    } catch (const TableError& e) {
      EXPECT_EQ(e.kind(), TableError::Kind::Conflict);
    }
  }
  EXPECT_EQ(table->getText("NOMBRE"), "EMPRESA 1 ");
  ASSERT_TRUE(table->lockRecord());
  table->put("NOMBRE", "X");
  table->unlockRecord(1);
  // Record 1's lock was just released, so this write is refused again.
  EXPECT_THROW(table->put("NOMBRE", "Y"), TableError);
  // Under the table lock, a write to any record is allowed without a record lock of its own.
  ASSERT_TRUE(table->lockTable());
  table->go(2);
  table->put("NOMBRE", "Z");
  table->unlockAll();
  // unlockAll also drops the table lock, and record 2 never got a lock of its own.
  EXPECT_FALSE(table->holdsRecordLock(2));
  table->go(1);
  EXPECT_EQ(table->getText("NOMBRE"), "X         ");
  table->go(2);
  EXPECT_EQ(table->getText("NOMBRE"), "Z         ");
}

TEST(TableRecords, UnlockingARecordUnderTheTableLockKeepsTheTableLocked) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 3);
  // A second open of the same file competes for locks as another user would.
  auto other = Table::open(dir / "T.DBF");  // another open description conflicts like a user
  ASSERT_TRUE(table->lockRecord(2));
  ASSERT_TRUE(table->lockTable());
  table->unlockRecord(2);
  // The record lock is gone, but the table lock still held blocks the other open on record 2 and
  // on the whole table.
  EXPECT_FALSE(other->lockRecord(2));
  EXPECT_FALSE(other->lockTable());
  table->unlockAll();
  EXPECT_TRUE(other->lockRecord(2));
}

TEST(TableRecords, MovesStepInRecordOrderAndStopAtBothEnds) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 4);
  EXPECT_EQ(walk(*table), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(walkBack(*table), (std::vector<int>{4, 3, 2, 1}));
  table->go(2);
  table->skip(2);
  EXPECT_EQ(table->recno(), 4u);
  table->skip(5);
  EXPECT_TRUE(table->eof());
  // Skipping past the end leaves the record number at count + 1, which is 5 here.
  EXPECT_EQ(table->recno(), 5u);
  table->skip(-1);
  EXPECT_EQ(table->recno(), 4u);
  table->skip(-10);
  EXPECT_TRUE(table->bof());
  // At bof the numeric field reads as 0.
  EXPECT_EQ(table->getNumber("NUMERO"), 0);
  table->skip();
  // From bof, one skip forward lands on record 1.
  EXPECT_EQ(table->recno(), 1u);
  table->go(9);
  EXPECT_TRUE(table->eof());
}

TEST(TableRecords, DeletedRecordsAreHiddenFromMovesOnlyWhileTheSwitchIsOn) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 5);
  // Records 1, 3 and 5 are locked one at a time and marked deleted. The locks are never released.
  for (std::uint32_t n : {1u, 3u, 5u}) {
    table->go(n);
    ASSERT_TRUE(table->lockRecord());
    table->markDeleted();
    EXPECT_TRUE(table->deleted());
  }
  {
    DeletedHiddenGuard hidden(true);
    EXPECT_EQ(walk(*table), (std::vector<int>{2, 4}));
    EXPECT_EQ(walkBack(*table), (std::vector<int>{4, 2}));
    table->go(3);  // a go-to by number still reaches a deleted record
    EXPECT_EQ(table->recno(), 3u);
    EXPECT_TRUE(table->deleted());
    table->recall();
    EXPECT_EQ(walk(*table), (std::vector<int>{2, 3, 4}));
  }
  {
    DeletedHiddenGuard shown(false);
    EXPECT_EQ(walk(*table), (std::vector<int>{1, 2, 3, 4, 5}));
  }
  const std::string bytes = testing::readBytes(dir / "T.DBF");
  const std::size_t header = 32 * 6 + 1, record = 31;
  std::string flags;
  // Reads the first byte of each record: '*' marks a deleted record and a space marks a live one.
  for (int i = 0; i < 5; ++i) flags += bytes[header + i * record];
  EXPECT_EQ(flags, "*   *");  // 3 was recalled
}

TEST(TableRecords, EveryRecordDeletedAndHiddenLeavesTheTableAtEofAndBof) {
  TempDir dir;
  DeletedHiddenGuard hidden(true);
  auto table = numbered(dir / "T.DBF", 2);
  ASSERT_TRUE(table->lockTable());
  for (std::uint32_t n : {1u, 2u}) {
    table->go(n);
    table->markDeleted();
  }
  // With both records deleted and hidden, goTop finds nothing. The table reports eof and bof at
  // once, and the fields read as blanks.
  table->goTop();
  EXPECT_TRUE(table->eof());
  EXPECT_TRUE(table->bof());
  EXPECT_EQ(table->getText("NOMBRE"), std::string(10, ' '));
}

TEST(TableRecords, ZapNeedsTheTableLockAndEmptiesTheTable) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 3);
  EXPECT_THROW(table->zap(), TableError);
  EXPECT_EQ(table->recordCount(), 3u);
  ASSERT_TRUE(table->lockTable());
  table->zap();
  EXPECT_EQ(table->recordCount(), 0u);
  EXPECT_TRUE(table->eof());
  // After zap only the 193-byte header and the end mark remain: 194 bytes.
  EXPECT_EQ(testing::readBytes(dir / "T.DBF").size(), 32u * 6 + 1 + 1);
  table->appendBlank();
  table->put("NUMERO", 9.0);
  EXPECT_EQ(walk(*table), (std::vector<int>{9}));
}

TEST(TableRecords, AppendFromTakesFieldsByNameAndHonoursTheFilter) {
  TempDir dir;
  auto source = numbered(dir / "ORIGEN.DBF", 6);
  ASSERT_TRUE(source->lockRecord(4));
  source->go(4);
  source->markDeleted();
  source->unlockAll();
  // The target has the fields in another order, a narrower text, a field the source lacks
  // and lacks one the source has.
  Table::create(dir / "DESTINO.DBF", {{"NOMBRE", FieldType::Character, 9, 0},
                                      {"OTRO", FieldType::Character, 3, 0},
                                      {"NUMERO", FieldType::Numeric, 5, 1}});
  auto target = Table::open(dir / "DESTINO.DBF");
  DeletedHiddenGuard hidden(true);
  // The lowercase name still finds ORIGEN.DBF. The filter keeps the even numbers, and record 4 is
  // passed over because it is deleted while deleted records are hidden.
  target->appendFrom(dir / "origen.dbf",
                     [](const Table& t) { return int(t.getNumber("NUMERO")) % 2 == 0; });
  EXPECT_EQ(target->recordCount(), 2u);  // 2 and 6; 4 is deleted
  EXPECT_FALSE(target->holdsRecordLock(1));
  target->go(1);
  // NUMERO is 5 wide with 1 decimal, so 2 is written as "  2.0". "EMPRESA 2" exactly fills the
  // 9-wide NOMBRE. OTRO has no source field and stays blank.
  EXPECT_EQ(target->getText("NUMERO"), "  2.0");
  EXPECT_EQ(target->getText("NOMBRE"), "EMPRESA 2");
  EXPECT_EQ(target->getText("OTRO"), "   ");
  target->go(2);
  EXPECT_EQ(target->getNumber("NUMERO"), 6);
  target->appendFrom(dir / "ORIGEN.DBF");
  // With no filter, the five visible source records (6 minus deleted record 4) are added to the 2
  // already copied: 7.
  EXPECT_EQ(target->recordCount(), 7u);
}

TEST(TableRecords, AppendFromItselfCopiesEachRecordOnce) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 3);
  table->appendFrom(dir / "T.DBF");
  // Only the 3 records that existed when the copy began are copied, not the ones it appends
  // itself.
  EXPECT_EQ(walk(*table), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(TableRecords, CopyToWritesTheNamedFieldsOfEveryRecordInOrder) {
  TempDir dir;
  auto table = numbered(dir / "T.DBF", 3);
  ASSERT_TRUE(table->lockRecord(2));
  table->go(2);
  table->markDeleted();
  {
    DeletedHiddenGuard hidden(true);
    // The field names are matched whatever their case. The copy keeps them in the order given
    // here, stored in uppercase.
    table->copyTo(dir / "COPIA.DBF", {"nombre", "NUMERO"});
  }
  auto copy = Table::open(dir / "COPIA.DBF");
  ASSERT_EQ(copy->fields().size(), 2u);
  EXPECT_EQ(copy->fields()[0].name, "NOMBRE");
  EXPECT_EQ(copy->fields()[1].name, "NUMERO");
  EXPECT_EQ(copy->recordCount(), 2u);
  // Record 2 was deleted and hidden during the copy, so records 1 and 3 are all it holds.
  EXPECT_EQ(walk(*copy), (std::vector<int>{1, 3}));
  copy->go(2);
  EXPECT_EQ(copy->getText("NOMBRE"), "EMPRESA 3 ");
  EXPECT_EQ(table->recno(), 2u);  // the source keeps its place
  // A field name the table lacks makes copyTo throw.
  EXPECT_THROW(table->copyTo(dir / "MAL.DBF", {"NADA"}), TableError);
}

TEST(TableFiles, OpenFindsTheTableInAnyLetterCase) {
  TempDir dir;
  Table::create(dir / "SocEmpre.dbf", testing::mixedFields());
  auto table = Table::open(dir / "SOCEMPRE.DBF");
  // path() returns the file's name as it is stored on disk, not as it was asked for.
  EXPECT_EQ(table->path().filename(), "SocEmpre.dbf");
  try {
    Table::open(dir / "NADA.DBF");
    ADD_FAILURE() << "opened a missing table";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), TableError::Kind::NotFound);
  }
}

}  // namespace
}  // namespace mx::platform
