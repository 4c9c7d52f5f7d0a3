// A table and numeric index kept by the engine, read by another xBase reader (Xbase64): the
// same fields, values, deletion marks, and the same records in index order. (Xbase64 needs the
// fix for its 4-byte numbers that tests/xbase64_fix.cpp links into this test program.)
#include <gtest/gtest.h>
#include <xbase64/xbase64.h>

#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {

using testing::DeletedHiddenGuard;

TEST(TableXbase, TableAndNumericIndexReadTheSameInXbase64) {
  testing::TempDir dir;
  Table::create(dir / "SOCEMPRE.DBF", testing::mixedFields());
  auto table = Table::open(dir / "SOCEMPRE.DBF");
  table->buildIndex(dir / "SOCEMPRE.NDX", "NUMERO");
  const int numbers[] = {40, 7, 998, 1, 25, 7};
  for (int n : numbers) {
    table->appendBlank();
    table->put("NUMERO", double(n));
    table->put("NOMBRE", "EMPRESA" + std::to_string(n));
    table->put("IMPORTE", n * -1.25);
    table->put("PERINI", Date::fromYmd(2019, 1 + n % 12, 1));
    table->put("JURIDICA", n % 2 == 0);
  }
  table->go(3);
  table->markDeleted();
  table->unlockAll();

  xbXBase x;
  xbDbf dbf(&x);
  dbf.AutoLockOff();
  ASSERT_EQ(dbf.OpenDatabase((dir / "SOCEMPRE.DBF").c_str()), XB_NO_ERROR);
  ASSERT_EQ(dbf.FieldCount(), 5);
  for (short i = 0; i < 5; ++i) {
    const FieldDef& f = table->fields()[static_cast<std::size_t>(i)];
    EXPECT_EQ(dbf.GetFieldType(i), static_cast<char>(f.type)) << f.name;
    EXPECT_EQ(dbf.GetFieldLen(i), f.length) << f.name;
    EXPECT_EQ(dbf.GetFieldDecimal(i), f.decimals) << f.name;
  }
  ASSERT_EQ(dbf.NoOfRecords(), 6);
  DeletedHiddenGuard shown(false);
  for (std::uint32_t n = 1; n <= 6; ++n) {
    ASSERT_EQ(dbf.GetRecord(n), XB_NO_ERROR) << n;
    table->go(n);
    EXPECT_EQ(dbf.RecordDeleted() != 0, table->deleted()) << n;
    for (short i = 0; i < 5; ++i) {
      std::string mine = table->getText(i + 1);
      if (dbf.GetFieldType(i) == 'C') mine.erase(mine.find_last_not_of(' ') + 1);  // it trims
      EXPECT_EQ(std::string(dbf.GetField(i)), mine) << n << " field " << i;
    }
  }

  xbNdx index(&dbf);
  ASSERT_EQ(index.OpenIndex((dir / "SOCEMPRE.NDX").c_str()), XB_NO_ERROR);
  std::vector<std::uint32_t> theirs, ours;
  for (int rc = index.GetFirstKey(); rc == XB_NO_ERROR && theirs.size() <= 6;
       rc = index.GetNextKey())
    theirs.push_back(static_cast<std::uint32_t>(index.GetCurDbfRec()));
  for (table->goTop(); !table->eof(); table->skip()) ours.push_back(table->recno());
  EXPECT_EQ(theirs, (std::vector<std::uint32_t>{4, 2, 6, 5, 1, 3}));
  EXPECT_EQ(theirs, ours);
  ASSERT_EQ(index.FindKey(25.0), XB_FOUND);
  EXPECT_EQ(index.GetCurDbfRec(), 5);
}

}  // namespace
}  // namespace mx::platform
