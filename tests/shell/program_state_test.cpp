// One reset of the program-wide state, used by the start-up and by every test fixture: each
// piece a run or a test may leave behind comes back to its start-up value.
#include "shell/program_state.h"

#include "../store/declaration_fixture.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/state.h"
#include "store/record_lock.h"
#include "store/reservation.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::shell::testing {
namespace {

using ProgramState = store::testing::DeclarationTest;

TEST_F(ProgramState, ResetBringsEveryPieceBackToItsStartUpValue) {
  addCompany({7, "SIETE", "R "});
  empre().seek(7.0);
  empre().lockRecord();
  store::reserveCurrent(empre());
  installKey('+', [](const std::string&) {});
  setConfirm(true);
  F_ABRECUAD(5, 10, 20, 60, "UNO");
  store::runState().MNUMERO = 7;
  store::workingSet().A_ACTI1[0] = platform::Money::fromCents(1200);
  store::settings().setText("MMEMLASER", "+");
  platform::Table::setDeletedHidden(false);
  store::setLockWaitHook([](int) { FAIL() << "the test's own wait outlived the reset"; });

  resetProgramState();

  EXPECT_FALSE(keyInstalled('+'));
  EXPECT_FALSE(confirmMode());
  EXPECT_TRUE(shellState().A_VENTANA.empty());
  EXPECT_EQ(store::runState().MNUMERO, 0);
  EXPECT_EQ(store::heldReservation(), 0u);
  EXPECT_EQ(store::workingSet().A_ACTI1[0].cents(), 0);
  EXPECT_EQ(store::settings().text("MMEMLASER"), "-");
  EXPECT_TRUE(platform::Table::deletedHidden());
  EXPECT_EQ(store::areas().slot(store::kSlotEmpre), nullptr) << "the tables are closed";

  // The program's own wait: a key pressed during a lock wait ends it and is consumed.
  auto other = otherUser();
  other->go(1);
  ASSERT_TRUE(other->lockRecord());
  std::string failure;
  ASSERT_TRUE(store::openTables(store::areas(), folder.path(), failure)) << failure;
  con.type('x');
  empre().go(1);
  EXPECT_FALSE(store::RECLOCK(empre(), 1));
  EXPECT_EQ(con.keysLeft(), 0u);
}

}  // namespace
}  // namespace mx::shell::testing
