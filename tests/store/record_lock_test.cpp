/*
 * Tests the record-lock retry and the calls built on it. keepTrying makes one attempt at once and
 * then more attempts between 500 ms waits. RECLOCK and ADDREC use it on a given table, or on the
 * current table of the work areas, while a LockHolder keeps a record or the whole table locked.
 * The fixture writes a four-record balance section for company 7, so records 1 to 4 exist.
 * countWaits swaps the sleep for a hook that only records each wait's length.
 */
#include "store/record_lock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../helpers/lock_holder.h"
#include "platform/virtual_console.h"
#include "shell/program_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store_fixture.h"

using namespace mx;
using mx::store::testing::StoreTest;
using mx::testing::LockHolder;

namespace {

class RecordLockTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    store::writeNumeric(datos(), 7, "B ", std::vector<store::SectionValues>(4));
  }
  void TearDown() override {
    // The counting hook captures this fixture, so it must be cleared before the fixture is
    // destroyed.
    store::setLockWaitHook({});
    StoreTest::TearDown();
  }
  std::string datosFile() { return (folder.path() / "SOCDATOS.DBF").string(); }

  // Counts the waits instead of sleeping through them.
  std::vector<int> waits;
  void countWaits() {
    store::setLockWaitHook([this](int ms) { waits.push_back(ms); });
  }
};

}  // namespace

// Traced cases: 1 s gives three attempts and two waits, ending on a wait. 2 s gives five attempts
// and four waits. 0 s with success at attempt 6 keeps going until that attempt, so zero sets no
// limit.
TEST(KeepTrying, AttemptsAtOnceThenAfterEachHalfSecondWait) {
  struct Case {
    double seconds;
    int succeedsAt;  // attempt that succeeds; 0: none does
    const char* events;
    bool result;
  } cases[] = {
      {1, 0, "try try wait try wait", false},
      {2, 0, "try try wait try wait try wait try wait", false},
      {1, 3, "try try wait try", true},
      {0, 1, "try", true},
      {0, 6, "try try wait try wait try wait try wait try", true},
  };
  for (const auto& c : cases) {
    std::string events;
    int attempts = 0;
    store::setLockWaitHook([&](int ms) {
      EXPECT_EQ(ms, 500);
      events += " wait";
    });
    const bool result = store::keepTrying(c.seconds, [&] {
      events += " try";
      // attempts starts at 1 when first compared, so a succeedsAt of 0 never matches and every
      // attempt fails.
      return ++attempts == c.succeedsAt;
    });
    EXPECT_EQ(result, c.result) << c.seconds << " s";
    // Each event adds a leading space, and substr(1) drops the first one.
    EXPECT_EQ(events.substr(1), c.events) << c.seconds << " s";
  }
  store::setLockWaitHook({});
}

// With 1 s, RECLOCK matches the keepTrying trace: two 500 ms waits, then it gives up. A call with
// no seconds argument makes four waits.
TEST_F(RecordLockTest, GivesUpAfterThreeAttemptsAndTwoHalfSecondWaits) {
  LockHolder other({datosFile(), "record", "2"});
  ASSERT_EQ(other.status(), "locked");
  countWaits();
  datos().go(2);
  EXPECT_FALSE(store::RECLOCK(datos(), 1));
  EXPECT_EQ(waits, (std::vector<int>{500, 500}));
  EXPECT_FALSE(datos().holdsRecordLock(2));

  waits.clear();
  EXPECT_FALSE(store::RECLOCK(datos()));
  EXPECT_EQ(waits.size(), 4u) << "an absent argument means two seconds";
}

// Only record 2 is held by the other user, so record 3 locks on the first attempt with no wait.
TEST_F(RecordLockTest, FreeRecordIsLockedAtOnce) {
  LockHolder other({datosFile(), "record", "2"});
  ASSERT_EQ(other.status(), "locked");
  countWaits();
  datos().go(3);
  EXPECT_TRUE(store::RECLOCK(datos(), 0));
  EXPECT_TRUE(datos().holdsRecordLock(3));
  EXPECT_TRUE(waits.empty());
}

// RECLOCK without a table acts on program.current(). Record 1 is held, so it fails. Record 4 is
// free, so the default wait succeeds.
TEST_F(RecordLockTest, WorksOnTheCurrentTableOfTheWorkAreas) {
  LockHolder other({datosFile(), "record", "1"});
  ASSERT_EQ(other.status(), "locked");
  countWaits();
  auto& program = store::areas();
  std::string failure;
  ASSERT_TRUE(store::openTables(program, folder.path(), failure)) << failure;
  program.select("DATOS");
  program.current().go(1);
  EXPECT_FALSE(store::RECLOCK(1));
  program.current().go(4);
  EXPECT_TRUE(store::RECLOCK());
  program.closeAll();
}

// A console that lets the other user go at its third read, so the wait ends only then.
class ReleasingConsole : public platform::VirtualConsole {
 public:
  explicit ReleasingConsole(LockHolder& other) : other_(other) {}
  int reads = 0;

 protected:
  // The release happens before the third read, so the lock becomes free only after the typed key
  // has already been read.
  std::optional<int> nextKey(int timeoutMs) override {
    if (++reads == 3) other_.release();
    return VirtualConsole::nextKey(timeoutMs);
  }

 private:
  LockHolder& other_;
};

TEST_F(RecordLockTest, KeyPressedWhileWaitingIsConsumedAndTheWaitGoesOn) {
  LockHolder other({datosFile(), "record", "2"});
  ASSERT_EQ(other.status(), "locked");
  ReleasingConsole console(other);
  platform::setConsole(&console);
  // The wait the program installs at start-up, not one of the test's own.
  shell::resetProgramState();
  console.type('x');
  datos().go(2);
  const bool locked = store::RECLOCK(datos(), 0);
  // Unset before the local console goes out of scope, so no dangling console pointer is left
  // behind.
  platform::setConsole(nullptr);
  EXPECT_TRUE(locked);
  EXPECT_EQ(console.keysLeft(), 0u) << "the key was consumed";
  EXPECT_GE(console.reads, 3) << "the wait went on after the key until the lock was free";
  EXPECT_TRUE(datos().holdsRecordLock(2));
}

// A table lock blocks appending. With 1 s there are two waits and the count is unchanged. Then a
// hook releases the lock at the first wait, so ADDREC with no limit appends a record, makes it
// current and locks it.
TEST_F(RecordLockTest, AppendWaitsWhileAnotherUserHoldsTheTable) {
  LockHolder other({datosFile(), "table"});
  ASSERT_EQ(other.status(), "locked");
  countWaits();
  const auto before = datos().recordCount();
  EXPECT_FALSE(store::ADDREC(datos(), 1));
  EXPECT_EQ(waits.size(), 2u);
  EXPECT_EQ(datos().recordCount(), before);

  store::setLockWaitHook([&](int) { other.release(); });
  ASSERT_TRUE(store::ADDREC(datos(), 0));
  EXPECT_EQ(datos().recordCount(), before + 1);
  EXPECT_EQ(datos().recno(), before + 1);
  EXPECT_TRUE(datos().holdsRecordLock(before + 1));
}
