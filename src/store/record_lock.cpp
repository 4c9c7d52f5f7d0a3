/*
 * Retries a record lock or a locked append until it succeeds or the time runs out, waiting half a
 * second between attempts through an installable hook. The hook lives in a function-local static,
 * so setLockWaitHook and every wait share the one instance.
 */
#include "store/record_lock.h"

#include <chrono>
#include <thread>

#include "store/work_areas.h"

namespace mx::store {

namespace {

constexpr int kWaitMs = 500;
constexpr double kWaitSeconds = 0.5;

LockWaitHook& hook() {
  static LockWaitHook instance;
  return instance;
}

void wait() {
  if (hook())
    hook()(kWaitMs);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
}

bool tryAppend(platform::Table& table) {
  try {
    table.appendBlank();
    return true;
  } catch (const platform::TableError& e) {
    // Only a conflict with another user counts as a failed attempt; any other table error is
    // thrown on to the caller and ends the retrying.
    if (e.kind() == platform::TableError::Kind::Conflict) return false;
    throw;
  }
}

}  // namespace

void setLockWaitHook(LockWaitHook h) {
  hook() = std::move(h);
}

bool keepTrying(double seconds, const std::function<bool()>& attempt) {
  if (attempt()) return true;
  const bool forever = seconds == 0;
  double left = seconds;
  while (forever || left > 0) {
    if (attempt()) return true;
    wait();
    left -= kWaitSeconds;
  }
  return false;
}

bool RECLOCK(platform::Table& table, double seconds) {
  return keepTrying(seconds, [&] { return table.lockRecord(); });
}

bool ADDREC(platform::Table& table, double seconds) {
  return keepTrying(seconds, [&] { return tryAppend(table); });
}

bool RECLOCK(double seconds) {
  return RECLOCK(areas().current(), seconds);
}

bool ADDREC(double seconds) {
  return ADDREC(areas().current(), seconds);
}

}  // namespace mx::store
