// Deleted records shown for a while: the program hides them from every move, and a few
// screens (giving out company numbers, reusing section records) must see them. The switch
// comes back to what it was on every way out of the scope.
#pragma once

#include "platform/table.h"

namespace mx::store {

class DeletedRecordsVisible {
 public:
  // `show` false leaves the switch as it is (callers that show them only sometimes).
  explicit DeletedRecordsVisible(bool show = true) : before_(platform::Table::deletedHidden()) {
    if (show) platform::Table::setDeletedHidden(false);
  }
  ~DeletedRecordsVisible() { platform::Table::setDeletedHidden(before_); }
  DeletedRecordsVisible(const DeletedRecordsVisible&) = delete;
  DeletedRecordsVisible& operator=(const DeletedRecordsVisible&) = delete;

 private:
  bool before_;
};

}  // namespace mx::store
