/*
 * Tests WorkAreas, which holds open tables in numbered slots, reachable by slot number or by an
 * alias in any case. A current slot changes with open and select. Closing a slot empties it, and
 * closeAll empties every slot. unlockAll releases the locks of all open tables, which a second,
 * independent open of the same file can confirm.
 */
#include <gtest/gtest.h>

#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {

TEST(WorkAreas, TablesAreReachedBySlotAndByAliasInAnyCase) {
  testing::TempDir dir;
  Table::create(dir / "SOCTEXTO.DBF", {{"CLAVE", FieldType::Character, 2, 0}});
  Table::create(dir / "SOCEMPRE.DBF", testing::mixedFields());
  WorkAreas areas;
  // With nothing opened there is no current table, and asking for one throws.
  EXPECT_THROW(areas.current(), TableError);
  areas.open(1, dir / "soctexto.dbf", "TEXTO");
  // Opening a slot also makes it the current slot.
  Table& empre = areas.open(2, dir / "SOCEMPRE.DBF", "EMPRE");
  EXPECT_EQ(areas.currentSlot(), 2);
  EXPECT_EQ(&areas.current(), &empre);
  areas.select("texto");
  EXPECT_EQ(areas.currentSlot(), 1);
  EXPECT_EQ(areas.current().fields()[0].name, "CLAVE");
  EXPECT_EQ(&areas["Empre"], &empre);
  EXPECT_EQ(areas.slot(2), &empre);
  EXPECT_EQ(areas.slot(3), nullptr);
  // Selecting an unknown alias throws BadArgument and leaves the current slot as it was.
  try {
    areas.select("DATOS");
    ADD_FAILURE() << "selected an alias never opened";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), TableError::Kind::BadArgument);
  }
  EXPECT_EQ(areas.currentSlot(), 1);
  areas.close(1);
  EXPECT_EQ(areas.slot(1), nullptr);
  // Once its slot is closed, an alias can no longer be used to look up the table.
  EXPECT_THROW(areas["TEXTO"], TableError);
  areas.closeAll();
  EXPECT_EQ(areas.slot(2), nullptr);
}

TEST(WorkAreas, UnlockAllReleasesTheLocksOfEveryTable) {
  testing::TempDir dir;
  Table::create(dir / "A.DBF", testing::mixedFields());
  Table::create(dir / "B.DBF", testing::mixedFields());
  WorkAreas areas;
  Table& a = areas.open(1, dir / "A.DBF", "A");
  Table& b = areas.open(2, dir / "B.DBF", "B");
  a.appendBlank();
  b.appendBlank();
  // A is locked only through its appended record, while B is locked as a whole table; unlockAll
  // must release both kinds.
  ASSERT_TRUE(b.lockTable());
  auto otherA = Table::open(dir / "A.DBF");
  auto otherB = Table::open(dir / "B.DBF");
  EXPECT_FALSE(otherA->lockRecord(1));
  EXPECT_FALSE(otherB->lockRecord(1));
  areas.flushAll();
  areas.unlockAll();
  EXPECT_TRUE(otherA->lockRecord(1));
  EXPECT_TRUE(otherB->lockRecord(1));
}

}  // namespace
}  // namespace mx::platform
