// A write the system refuses (an I/O error, a disk that fills mid-record) during an append or
// a field write: the caller gets the engine's error, the table is left as it was before that
// write (no partial record after the counted ones, the count as before), what was saved
// earlier is all there, and the index matches the table when the folder is opened again.
#include <gtest/gtest.h>

#include <algorithm>

#include "fault_file_io.h"
#include "platform/ndx_index.h"
#include "platform/table.h"
#include "table_test_support.h"

namespace mx::platform {
namespace {
using testing::FaultFileIo;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr int kSaved = 40;

std::string name(int n) {
  std::string s = "EMPRESA" + std::to_string(n);
  s.resize(10, ' ');
  return s;
}

void makeTable(const fs::path& dir, bool indexed) {
  Table::create(dir / "T.DBF", testing::mixedFields());
  auto t = Table::open(dir / "T.DBF");
  if (indexed) t->buildIndex(dir / "T.NDX", "NUMERO");
  for (int n = 1; n <= kSaved; ++n) {
    t->appendBlank();
    t->put("NUMERO", double(n));
    t->put("NOMBRE", name(n));
  }
}

// The writes of one saved record: a blank appended, then its number and its name.
void saveOne(Table& t) {
  t.appendBlank();
  t.put("NUMERO", double(kSaved + 1));
  t.put("NOMBRE", name(kSaved + 1));
}

struct Failure {
  const char* what;
  bool shortFirst;  // part of the write reaches the disk before the refusal
  int error;
};

TEST(TableWriteFailure, ARefusedWriteLeavesTheTableAsBeforeIt) {
  const Failure failures[] = {
      {"I/O error", false, EIO},
      {"disk full mid-write", true, ENOSPC},
  };
  for (const bool indexed : {false, true}) {
    for (const Failure& f : failures) {
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 100);
        const std::string at = std::string(f.what) + (indexed ? ", indexed" : "") +
                               ", refused write " + std::to_string(n);
        TempDir dir;
        makeTable(dir.path(), indexed);
        auto t = Table::open(dir / "T.DBF");
        if (indexed) t->attachIndex(dir / "T.NDX");
        const std::string before = testing::readBytes(dir / "T.DBF");
        bool refused = false;
        bool appended = false;
        {
          FaultFileIo io;
          if (f.shortFirst) io.plan(n, FaultFileIo::Fault::Short);
          io.plan(f.shortFirst ? n + 1 : n, FaultFileIo::Fault::Fail, f.error);
          try {
            t->appendBlank();
            appended = true;
            t->put("NUMERO", double(kSaved + 1));
            t->put("NOMBRE", name(kSaved + 1));
          } catch (const TableError& e) {
            refused = true;
            EXPECT_EQ(e.kind(), TableError::Kind::Io) << at << ": " << e.what();
          }
        }
        const std::string afterBytes = testing::readBytes(dir / "T.DBF");
        if (refused && !appended) {
          // The append itself was refused: the file is byte for byte what it was, bar the date.
          ASSERT_EQ(afterBytes.size(), before.size()) << at;
          EXPECT_EQ(afterBytes.substr(4), before.substr(4)) << at;
        }
        const std::uint32_t count = t->recordCount();
        EXPECT_EQ(count, appended ? kSaved + 1u : kSaved + 0u) << at;
        const std::size_t header = 32 * 6 + 1, record = 1 + 3 + 10 + 8 + 8 + 1;
        EXPECT_EQ(afterBytes.size(), header + count * record + 1) << at << ": bytes past the count";
        t.reset();

        auto again = Table::open(dir / "T.DBF");
        if (indexed) {
          try {
            again->attachIndex(dir / "T.NDX");
          } catch (const TableError& e) {
            ASSERT_EQ(e.kind(), TableError::Kind::BadIndex) << at;
            again->buildIndex(dir / "T.NDX", "NUMERO");
          }
        }
        for (int k = 1; k <= kSaved; ++k) {
          if (indexed) {
            ASSERT_TRUE(again->seek(double(k))) << at << ": record " << k;
          } else {
            again->go(static_cast<std::uint32_t>(k));
          }
          EXPECT_EQ(again->getNumber("NUMERO"), k) << at;
          EXPECT_EQ(again->getText("NOMBRE"), name(k)) << at;
        }
        if (indexed) {
          const auto entries = NdxIndex::open(dir / "T.NDX")->entries();
          ASSERT_EQ(entries.size(), again->recordCount()) << at;
          for (const IndexEntry& e : entries) {
            again->go(e.recno);
            EXPECT_EQ(e.key, again->currentKey()) << at << ": record " << e.recno;
          }
          // The save is made again, on the blank record when the append had got through.
          if (again->recordCount() == kSaved + 1u) {
            again->go(kSaved + 1);
            ASSERT_TRUE(again->lockRecord()) << at;
            again->put("NUMERO", double(kSaved + 1));
            again->put("NOMBRE", name(kSaved + 1));
          } else {
            saveOne(*again);
          }
          ASSERT_TRUE(again->seek(double(kSaved + 1))) << at;
          EXPECT_EQ(again->getText("NOMBRE"), name(kSaved + 1)) << at;
        }
        if (!refused) break;
      }
    }
  }
}

}  // namespace
}  // namespace mx::platform
