// The reservation guard: kept when handed on, let go on every other way out, and given up
// with a line in the log when another user keeps the record locked.
#include "store/reservation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "declaration_fixture.h"

namespace mx::store::testing {
namespace {

class Reservation : public DeclarationTest {
 protected:
  void SetUp() override {
    DeclarationTest::SetUp();
    addCompany({7, "SIETE"});
  }
  // Company 7 reserved as the chooser reserves it: its record locked and marked.
  void reserve() {
    ASSERT_TRUE(empre().seek(7.0));
    ASSERT_TRUE(empre().lockRecord());
    reserveCurrent(empre());
  }
};

TEST_F(Reservation, KeptWhenHandedOnLetGoWhenAnErrorPassesThrough) {
  {
    ReservationGuard guard;
    reserve();
    guard.keep();
  }
  EXPECT_EQ(heldReservation(), 1u);
  EXPECT_EQ(caracterOnDisk(7), "R ");

  try {
    ReservationGuard guard;
    throw std::runtime_error("a way out by an error");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(heldReservation(), 0u);
  EXPECT_EQ(caracterOnDisk(7), "  ");
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  EXPECT_TRUE(other->lockRecord()) << "the record lock went with the reservation";
}

TEST_F(Reservation, ARecordLockedByAnotherUserIsGivenUpAndLogged) {
  reserve();
  empre().unlockAll();
  auto other = otherUser();
  ASSERT_TRUE(other->seek(7.0));
  ASSERT_TRUE(other->lockRecord());
  EXPECT_FALSE(releaseReservationQuietly());
  EXPECT_EQ(heldReservation(), 0u);
  EXPECT_EQ(caracterOnDisk(7), "R ");
  std::ifstream log(folder.path() / "MERIDAX.LOG");
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  EXPECT_NE(line.find("left marked: record lock busy"), std::string::npos) << line;
}

}  // namespace
}  // namespace mx::store::testing
