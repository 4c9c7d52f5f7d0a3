/*
 * Tests resetCompanyStates on the company table. It blanks ESTADO, and with the accounts flag also
 * CUENTA and MEMORIA, of the numbered company only. It leaves CARACTER alone and changes nothing
 * when the number is absent. It releases a record lock only if it took the lock itself.
 */
#include "store/company_state.h"

#include <gtest/gtest.h>

#include "store/settings.h"
#include "store_fixture.h"

using namespace mx;
using mx::store::testing::StoreTest;

namespace {

// Every state is set to "- " so a cleared field shows as two blanks. The locks are released so the
// call under test starts holding none.
void addCompany(platform::Table& empre, int number) {
  empre.appendBlank();
  empre.put("NUMERO", static_cast<double>(number));
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) empre.put(field, "- ");
  empre.put("CARACTER", "R ");
  empre.unlockAll();
}

}  // namespace

TEST_F(StoreTest, ResetCompanyStatesClearsTheFieldsTheSaveAffects) {
  struct Case {
    bool accountsToo;
    const char* estado;
    const char* cuenta;
    const char* memoria;
  } cases[] = {{false, "  ", "- ", "- "}, {true, "  ", "  ", "  "}};
  auto& empre = areas["EMPRE"];
  for (const auto& c : cases) {
    empre.goTop();
    // Each case uses its own number, 11 or 12, so the seek below finds the record that case just
    // reset.
    addCompany(empre, c.accountsToo ? 12 : 11);
    addCompany(empre, 20);
    store::resetCompanyStates(empre, c.accountsToo ? 12 : 11, c.accountsToo);

    ASSERT_TRUE(empre.seek(c.accountsToo ? 12.0 : 11.0));
    EXPECT_EQ(empre.getText("ESTADO"), c.estado);
    EXPECT_EQ(empre.getText("CUENTA"), c.cuenta);
    EXPECT_EQ(empre.getText("MEMORIA"), c.memoria);
    EXPECT_EQ(empre.getText("CARACTER"), "R ");  // the reservation is not a state
    // No lock may remain on the reset record when none was held before the call.
    EXPECT_FALSE(empre.holdsRecordLock(empre.recno()));
  }
  ASSERT_TRUE(empre.seek(20.0));
  EXPECT_EQ(empre.getText("ESTADO"), "- ");  // another company keeps its states
}

TEST_F(StoreTest, ResetCompanyStatesOfAMissingCompanyWritesNothing) {
  auto& empre = areas["EMPRE"];
  addCompany(empre, 20);
  store::resetCompanyStates(empre, 21, true);
  // A count of one shows that a missing number appends no record, and company 20 keeps its state.
  EXPECT_EQ(empre.recordCount(), 1u);
  ASSERT_TRUE(empre.seek(20.0));
  EXPECT_EQ(empre.getText("ESTADO"), "- ");
}

TEST_F(StoreTest, ResetCompanyStatesKeepsTheLockTheDeclarationHolds) {
  auto& empre = areas["EMPRE"];
  addCompany(empre, 7);
  ASSERT_TRUE(empre.seek(7.0));
  // A lock held before the call must still be held after it.
  ASSERT_TRUE(empre.lockRecord());  // the chooser keeps the chosen company locked
  store::resetCompanyStates(empre, 7, true);
  ASSERT_TRUE(empre.seek(7.0));
  EXPECT_EQ(empre.getText("ESTADO"), "  ");
  EXPECT_TRUE(empre.holdsRecordLock(empre.recno()));
}
