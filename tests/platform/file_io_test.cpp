/*
 * Checks how the table engine behaves when FaultFileIo stands in for the file calls. Interrupted
 * reads and short or interrupted writes must be carried through to a correct result, and a refused
 * write must surface as a TableError of kind Io. Each test builds its table first and only then
 * creates the FaultFileIo, so setup writes are neither counted nor faulted.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include "fault_file_io.h"
#include "platform/ndx_index.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::FaultFileIo;
using testing::TempDir;

// Creates T.DBF with the shared mixed fields and builds T.NDX on NUMERO while the table is still
// empty, then appends records numbered 1 and 2.
std::unique_ptr<Table> twoRecords(const TempDir& dir) {
  Table::create(dir / "T.DBF", testing::mixedFields());
  auto table = Table::open(dir / "T.DBF");
  table->buildIndex(dir / "T.NDX", "NUMERO");
  for (int i = 1; i <= 2; ++i) {
    table->appendBlank();
    table->put("NUMERO", double(i));
  }
  return table;
}

TEST(FileIo, InterruptedReadsAreRetried) {
  TempDir dir;
  auto table = twoRecords(dir);
  FaultFileIo io;
  // The next three reads fail with EINTR, and the count and the seek must still come out right.
  io.interruptReads(3);
  EXPECT_EQ(table->recordCount(), 2u);
  io.interruptReads(3);
  ASSERT_TRUE(table->seek(2.0));
  EXPECT_EQ(table->recno(), 2u);
}

// Short and interrupted writes are carried on until every byte is written.
TEST(FileIo, ShortAndInterruptedWritesAreCompleted) {
  for (const auto fault : {FaultFileIo::Fault::Short, FaultFileIo::Fault::Interrupt}) {
    TempDir dir;
    auto table = twoRecords(dir);
    {
      FaultFileIo io;
      // Writes 1 to 12 are all faulted, and each retry is itself a numbered write, so a retried
      // write can be halved or interrupted again.
      for (int n = 1; n <= 12; ++n) io.plan(n, fault);
      table->appendBlank();
      table->put("NUMERO", 3.0);
      table->put("NOMBRE", "TERCERA");
    }
    // The inner scope has ended and the real calls are back, so reopening reads what actually
    // reached the disk. NOMBRE returns padded with spaces to its width.
    table.reset();
    auto again = Table::open(dir / "T.DBF");
    again->attachIndex(dir / "T.NDX");
    ASSERT_TRUE(again->seek(3.0));
    EXPECT_EQ(again->getText("NOMBRE"), "TERCERA   ");
    EXPECT_EQ(again->recordCount(), 3u);
  }
}

TEST(FileIo, RefusedWriteReachesTheCallerAsTheEnginesError) {
  TempDir dir;
  auto table = twoRecords(dir);
  ASSERT_TRUE(table->seek(2.0));
  FaultFileIo io;
  // Only the first write after installing the hook is refused. The message must carry the EIO
  // error text.
  io.plan(1, FaultFileIo::Fault::Fail, EIO);
  try {
    table->put("NOMBRE", "X");
    FAIL() << "the write was refused";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), TableError::Kind::Io);
    EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace mx::platform
