// Deleted records shown for a while: the switch comes back to what it was, however the scope
// is left.
#include "store/deleted_visible.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mx::store {
namespace {

TEST(DeletedRecordsVisible, ShownInsideAndBackAsBeforeOnEveryWayOut) {
  for (const bool hiddenBefore : {true, false}) {
    for (const bool throws : {false, true}) {
      platform::Table::setDeletedHidden(hiddenBefore);
      try {
        const DeletedRecordsVisible visible;
        EXPECT_FALSE(platform::Table::deletedHidden());
        if (throws) throw std::runtime_error("way out by an error");
      } catch (const std::runtime_error&) {
      }
      EXPECT_EQ(platform::Table::deletedHidden(), hiddenBefore)
          << "hidden before " << hiddenBefore << ", thrown " << throws;
    }
  }
  platform::Table::setDeletedHidden(true);
}

}  // namespace
}  // namespace mx::store
