// Which copies of the program have the tables of a folder open: each holds the in-use byte of
// SOCEMPRE.DBF shared from the moment it opens its tables until it closes them or ends (the
// system drops the lock however the process ends). The previous-year import, which replaces
// every table, holds it alone: while it runs no copy can start, and while another copy runs
// it cannot start.
#pragma once

#include <cstdint>

#include "platform/ofd_lock.h"
#include "platform/table.h"

namespace mx::store {

inline constexpr std::int64_t kInUseLockOffset = platform::kOwnLockBase;

// Shares the byte; false when a copy holds it alone.
bool markInUse(platform::Table& empre);
// Takes the byte alone; false when another copy shares it (this copy's share is kept).
bool takeAlone(platform::Table& empre);

}  // namespace mx::store
