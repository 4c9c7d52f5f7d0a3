/*
 * Tests writeList on the CARAC table. It overwrites one company's list of one code record by
 * record and marks surplus old records deleted. A longer list brings those records back before
 * appending, and other companies and codes stay as they are. readListRecords shows every record
 * with its deletion mark, while readList returns only the live lines. Further tests cover the
 * deleted-records switch, lock release, and waiting for a lock held by another open of the table.
 */
#include "store/list_records.h"

#include <gtest/gtest.h>

#include "store/record_lock.h"
#include "store/sections.h"
#include "store_fixture.h"

using namespace mx;
using mx::store::testing::StoreTest;

namespace {

// Adds a text record as an older run would have left it.
void addText(platform::Table& table, int company, const char* code, const std::string& text,
             bool deleted = false) {
  // The record is added through ADDREC, which must succeed. Marking it deleted before the unlock
  // lets a test start from a deleted record.
  ASSERT_TRUE(store::ADDREC(table, 0));
  table.put("EMPRESA", static_cast<double>(company));
  table.put("APARTADO", code);
  table.put("TEXTO", text);
  if (deleted) table.markDeleted();
  table.unlockAll();
}

// Pads to kTextWidth, the width the lists are written in.
std::string line(const std::string& text) {
  std::string out = text;
  out.resize(store::kTextWidth, ' ');
  return out;
}

// The list as the table holds it: each record's text (trimmed) and deletion mark.
std::vector<std::pair<std::string, bool>> stored(platform::Table& carac, int company,
                                                 const char* code) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& r : store::readListRecords(carac, company, code)) {
    // Trailing blanks are trimmed; an all-blank text gives npos and becomes "".
    const auto last = r.text.find_last_not_of(' ');
    out.emplace_back(last == std::string::npos ? "" : r.text.substr(0, last + 1), r.deleted);
  }
  return out;
}

using Stored = std::vector<std::pair<std::string, bool>>;

}  // namespace

TEST_F(StoreTest, WriteListAppendsANewListInOrder) {
  store::writeList(carac(), 7, "P1", {line("A"), line("B"), line("C")});
  EXPECT_EQ(stored(carac(), 7, "P1"), (Stored{{"A", false}, {"B", false}, {"C", false}}));
  EXPECT_EQ(store::readList(carac(), 7, "P1").size(), 3u);
}

TEST_F(StoreTest, ShorterListDeletesTheSurplusAndALongerOneRecallsIt) {
  store::writeList(carac(), 7, "P1", {line("A"), line("B"), line("C")});
  ASSERT_EQ(carac().recordCount(), 3u);

  store::writeList(carac(), 7, "P1", {line("X")});
  // The count stays 3: "X" reuses record 1, and records 2 and 3 are marked deleted, not removed.
  EXPECT_EQ(carac().recordCount(), 3u);
  EXPECT_EQ(stored(carac(), 7, "P1"), (Stored{{"X", false}, {"B", true}, {"C", true}}));
  EXPECT_EQ(store::readList(carac(), 7, "P1").size(), 1u);  // the filter hides the surplus

  store::writeList(carac(), 7, "P1", {line("X"), line("Y"), line("Z"), line("W")});
  // Four lines over three records: the two deleted ones are recalled and rewritten, and only "W"
  // is appended, making 4.
  EXPECT_EQ(carac().recordCount(), 4u);
  EXPECT_EQ(stored(carac(), 7, "P1"),
            (Stored{{"X", false}, {"Y", false}, {"Z", false}, {"W", false}}));
}

TEST_F(StoreTest, EmptyListDeletesEveryRecordAndAddsNone) {
  store::writeList(carac(), 7, "VI", {line("A"), line("B")});
  store::writeList(carac(), 7, "VI", {});
  // An empty list appends nothing and marks both records deleted.
  EXPECT_EQ(carac().recordCount(), 2u);
  EXPECT_EQ(stored(carac(), 7, "VI"), (Stored{{"A", true}, {"B", true}}));
}

TEST_F(StoreTest, WriteListLeavesNeighbouringSectionsAlone) {
  // Records of company 7 and code P1 are interleaved with neighbours. Writing one line rewrites
  // "old 1" and deletes "old 2", leaving the other three and five records in all.
  addText(carac(), 6, "P1", "company 6");
  addText(carac(), 7, "P1", "old 1");
  addText(carac(), 7, "P2", "other list");
  addText(carac(), 7, "P1", "old 2");
  addText(carac(), 8, "P1", "company 8");

  store::writeList(carac(), 7, "P1", {line("new 1")});

  EXPECT_EQ(stored(carac(), 6, "P1"), (Stored{{"company 6", false}}));
  EXPECT_EQ(stored(carac(), 7, "P2"), (Stored{{"other list", false}}));
  EXPECT_EQ(stored(carac(), 8, "P1"), (Stored{{"company 8", false}}));
  EXPECT_EQ(stored(carac(), 7, "P1"), (Stored{{"new 1", false}, {"old 2", true}}));
  EXPECT_EQ(carac().recordCount(), 5u);
}

TEST_F(StoreTest, WriteListReusesDeletedRecordsWhateverTheFilterAndPutsTheFilterBack) {
  // The deleted record must be reused, as the count of 1 shows, whether deleted records are hidden
  // or not, and the switch must keep its value.
  addText(carac(), 7, "I4", "gone", true);
  for (const bool hidden : {true, false}) {
    platform::Table::setDeletedHidden(hidden);
    store::writeList(carac(), 7, "I4", {line(hidden ? "hidden" : "visible")});
    EXPECT_EQ(platform::Table::deletedHidden(), hidden);
    EXPECT_EQ(carac().recordCount(), 1u);
    EXPECT_EQ(stored(carac(), 7, "I4"), (Stored{{hidden ? "hidden" : "visible", false}}));
  }
  // Deleted records are hidden again for the tests that follow.
  platform::Table::setDeletedHidden(true);
}

TEST_F(StoreTest, WriteListReleasesEveryLockItTook) {
  addText(carac(), 7, "P1", "old 1");
  addText(carac(), 7, "P1", "old 2");
  addText(carac(), 7, "P1", "old 3");
  store::writeList(carac(), 7, "P1", {line("A"), line("B")});
  store::writeList(carac(), 7, "P1", {line("A"), line("B"), line("C"), line("D")});
  // No record may stay locked after a shortening write followed by a lengthening one.
  for (std::uint32_t recno = 1; recno <= carac().recordCount(); ++recno)
    EXPECT_FALSE(carac().holdsRecordLock(recno)) << "record " << recno;
}

TEST_F(StoreTest, WriteListWaitsForARecordAnotherUserHoldsAndThenWritesIt) {
  store::writeList(carac(), 7, "P1", {line("A"), line("B")});
  // Another user (its own open of the table, so its own locks) holds the second record.
  auto other = platform::Table::open(folder.path() / "SOCCARAC.DBF");
  ASSERT_TRUE(other->lockRecord(2));
  int waits = 0;
  // The hook runs on each wait; the second call frees record 2. The test therefore expects exactly
  // two waits, then both lines written.
  store::setLockWaitHook([&](int) {
    if (++waits == 2) other->unlockRecord(2);
  });
  store::writeList(carac(), 7, "P1", {line("X"), line("Y")});
  // The hook is cleared so it cannot fire in later tests.
  store::setLockWaitHook({});
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(stored(carac(), 7, "P1"), (Stored{{"X", false}, {"Y", false}}));
}
