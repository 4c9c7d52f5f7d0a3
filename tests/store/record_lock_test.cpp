#include "store/record_lock.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/virtual_console.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store_fixture.h"

extern char** environ;

using namespace mx;
using mx::store::testing::StoreTest;

namespace {

// The lock_holder helper run as a second process holding a lock on a table.
class LockHolder {
 public:
  explicit LockHolder(std::vector<std::string> args) {
    std::signal(SIGPIPE, SIG_IGN);  // a helper that ended early must not end the tests
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = MX_HELPER_DIR "/lock_holder";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = fdopen(out[0], "r");
  }
  ~LockHolder() { release(); }

  // The helper's first line: "locked" once it holds the lock.
  std::string status() {
    char line[64] = {};
    if (fromChild_ == nullptr || std::fgets(line, sizeof line, fromChild_) == nullptr) return "";
    std::string s = line;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Lets go of the lock and waits for the helper to end.
  void release() {
    if (pid_ == 0) return;
    if (write(toChild_, "\n", 1) != 1) kill(pid_, SIGTERM);
    close(toChild_);
    int st = 0;
    waitpid(pid_, &st, 0);
    if (fromChild_) std::fclose(fromChild_);
    fromChild_ = nullptr;
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int toChild_ = -1;
  FILE* fromChild_ = nullptr;
};

class RecordLockTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    store::writeNumeric(datos(), 7, "B ", std::vector<store::SectionValues>(4));
  }
  void TearDown() override {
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
      return ++attempts == c.succeedsAt;
    });
    EXPECT_EQ(result, c.result) << c.seconds << " s";
    EXPECT_EQ(events.substr(1), c.events) << c.seconds << " s";
  }
  store::setLockWaitHook({});
}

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

TEST_F(RecordLockTest, FreeRecordIsLockedAtOnce) {
  LockHolder other({datosFile(), "record", "2"});
  ASSERT_EQ(other.status(), "locked");
  countWaits();
  datos().go(3);
  EXPECT_TRUE(store::RECLOCK(datos(), 0));
  EXPECT_TRUE(datos().holdsRecordLock(3));
  EXPECT_TRUE(waits.empty());
}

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

TEST_F(RecordLockTest, KeyPressedWhileWaitingIsConsumedAndTheWaitGoesOn) {
  LockHolder other({datosFile(), "record", "2"});
  ASSERT_EQ(other.status(), "locked");
  platform::VirtualConsole console;
  console.type('x');
  int calls = 0;
  store::setLockWaitHook([&](int ms) {
    ++calls;
    console.readKey(ms);
    if (calls == 3) other.release();
  });
  datos().go(2);
  EXPECT_TRUE(store::RECLOCK(datos(), 0));
  EXPECT_EQ(console.keysLeft(), 0u) << "the key was consumed";
  EXPECT_EQ(calls, 3) << "the wait went on after the key until the lock was free";
  EXPECT_TRUE(datos().holdsRecordLock(2));
}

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
