#include "store/company_state.h"

#include <cstdint>
#include <functional>

#include "store/record_lock.h"
#include "store/settings.h"

namespace mx::store {

namespace {

// Runs `write` on the company's record under its lock. The declaration may hold that lock
// already (the chooser keeps it): that lock is kept, one taken here is let go.
void underCompanyLock(platform::Table& empre, int company, const std::function<void()>& write) {
  if (!empre.seek(static_cast<double>(company))) return;
  const std::uint32_t recno = empre.recno();
  const bool held = empre.holdsRecordLock(recno);
  if (!held) RECLOCK(empre, 0);
  write();
  if (!held) empre.unlockRecord(recno);
}

}  // namespace

void resetCompanyStates(platform::Table& empre, int company, bool accountsToo) {
  underCompanyLock(empre, company, [&] {
    empre.put("ESTADO", "  ");
    if (accountsToo) {
      empre.put("CUENTA", "  ");
      empre.put("MEMORIA", "  ");
    }
  });
}

void setTaxState(platform::Table& empre, int company, std::string_view state) {
  underCompanyLock(empre, company, [&] { empre.put("ESTADO", state); });
}

void setCompanyState(platform::Table& empre, int company, std::string_view field,
                     std::string_view state) {
  underCompanyLock(empre, company, [&] { empre.put(field, state); });
}

void flushWhenAsked(platform::WorkAreas& areas) {
  if (settings().text("MMEMDOS").starts_with('-')) areas.flushAll();
}

}  // namespace mx::store
