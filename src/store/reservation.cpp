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
int gHeldNumber = 0;

constexpr int kQuietAttempts = 20;
constexpr auto kQuietWait = std::chrono::milliseconds(100);

platform::Table* companyTable() {
  return areas().slot(kSlotEmpre);
}

int companyNumber(const platform::Table& empre) {
  return static_cast<int>(empre.getNumber("NUMERO"));
}

void clearMark(platform::Table& empre, std::uint32_t recno) {
  empre.put("CARACTER", "  ");
  empre.unlockRecord(recno);
  if (gHeldNumber > 0) empre.unlockOwnByte(reservationLockOffset(gHeldNumber));
  gHeld = 0;
  gHeldNumber = 0;
}

}  // namespace

void reserveCurrent(platform::Table& table) {
  table.put("CARACTER", "R ");
  gHeld = table.recno();
  // Under the record lock nobody else takes this company, so the byte is free unless a copy
  // that still runs left the company without clearing its mark (it then stays with that
  // copy, and this reservation is marked all the same).
  const int number = companyNumber(table);
  gHeldNumber = number > 0 && table.lockOwnByte(reservationLockOffset(number)) ? number : 0;
}

bool reservationAbandoned(platform::Table& table) {
  if (table.getText("CARACTER") != "R ") return false;
  const int number = companyNumber(table);
  return number > 0 && table.lockOwnByte(reservationLockOffset(number));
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
  if (empre == nullptr) {
    gHeldNumber = 0;
    return false;
  }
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
  // The mark stays, but as one nobody holds: the next copy that meets it takes it over.
  try {
    if (gHeldNumber > 0) empre->unlockOwnByte(reservationLockOffset(gHeldNumber));
  } catch (...) {
    // The byte goes with the process in any case.
  }
  gHeldNumber = 0;
  return false;
}

void forgetReservation() {
  gHeld = 0;
  gHeldNumber = 0;
}

}  // namespace mx::store
