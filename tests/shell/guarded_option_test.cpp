#include "shell/guarded_option.h"

#include "platform/table_error.h"
#include "shell/frames.h"
#include "shell_fixture.h"

namespace mx::shell::testing {
namespace {

using platform::TableError;

class GuardedOptionTest : public ShellTest {};

TEST_F(GuardedOptionTest, TableErrorIsShownAndWhatTheOptionLeftIsLetGo) {
  con.type(platform::key::kEnter);
  bool ok = runGuarded([] {
    installKey('+', [](const std::string&) {});
    F_ABRECUAD(8, 35, 22, 79, " VENTANA ");
    throw TableError(TableError::Kind::BadIndex, "/tmp/SOCDATOS.NDX",
                     "entry points past the end of the table and much further than that");
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_TRUE(row(23, 4).starts_with("¡ ERROR: SOCDATOS.NDX: entry points past"));
  EXPECT_EQ(row(23, 4, 74).substr(row(23, 4, 74).size() - 18), " ! Pulse una tecla");
  EXPECT_FALSE(keyInstalled('+'));
  EXPECT_TRUE(shellState().A_VENTANA.empty());
  EXPECT_EQ(con.keysLeft(), 0u);  // the key that dismisses the message was read
}

TEST_F(GuardedOptionTest, OptionThatEndsNormallyRunsOnce) {
  int runs = 0;
  EXPECT_TRUE(runGuarded([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(con.bellCount(), 0);
}

}  // namespace
}  // namespace mx::shell::testing
