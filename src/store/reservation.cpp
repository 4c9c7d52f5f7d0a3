#include "store/reservation.h"

#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "store/record_lock.h"
#include "store/table_message.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::store {

namespace {

std::uint32_t gHeld = 0;

constexpr int kQuietAttempts = 20;
constexpr auto kQuietWait = std::chrono::milliseconds(100);

platform::Table* companyTable() {
  return areas().slot(kSlotEmpre);
}

void clearMark(platform::Table& empre, std::uint32_t recno) {
  empre.put("CARACTER", "  ");
  empre.unlockRecord(recno);
  gHeld = 0;
}

}  // namespace

void reserveCurrent(platform::Table& table) {
  table.put("CARACTER", "R ");
  gHeld = table.recno();
}

std::uint32_t heldReservation() {
  return gHeld;
}

void releaseReservation() {
  platform::Table* empre = companyTable();
  if (gHeld == 0 || empre == nullptr) return;
  const std::uint32_t recno = gHeld;
  empre->go(recno);
  RECLOCK(*empre, 0);
  clearMark(*empre, recno);
}

bool releaseReservationQuietly() noexcept {
  const std::uint32_t recno = gHeld;
  if (recno == 0) return true;
  gHeld = 0;
  platform::Table* empre = companyTable();
  if (empre == nullptr) return false;
  const auto logFailure = [&](const char* why) noexcept {
    try {
      appendToLog(empre->path().parent_path(),
                  "reservation of record " + std::to_string(recno) + " left marked: " + why);
    } catch (...) {
      // No memory for the log line: the reservation is given up all the same.
    }
  };
  try {
    empre->go(recno);
    for (int attempt = 0; attempt < kQuietAttempts; ++attempt) {
      if (empre->lockRecord()) {
        clearMark(*empre, recno);
        return true;
      }
      std::this_thread::sleep_for(kQuietWait);
    }
    logFailure("record lock busy");
  } catch (const std::exception& e) {
    logFailure(e.what());
  } catch (...) {
    logFailure("unknown error");
  }
  return false;
}

void forgetReservation() {
  gHeld = 0;
}

}  // namespace mx::store
