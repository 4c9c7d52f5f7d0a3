#include "store/company_state.h"

#include <cstdint>

#include "store/record_lock.h"
#include "store/settings.h"

namespace mx::store {

void resetCompanyStates(platform::Table& empre, int company, bool accountsToo) {
  if (!empre.seek(static_cast<double>(company))) return;
  // The declaration may hold this record's lock already (the chooser keeps it): that lock is
  // kept, one taken here is let go.
  const std::uint32_t recno = empre.recno();
  const bool held = empre.holdsRecordLock(recno);
  if (!held) RECLOCK(empre, 0);
  empre.put("ESTADO", "  ");
  if (accountsToo) {
    empre.put("CUENTA", "  ");
    empre.put("MEMORIA", "  ");
  }
  if (!held) empre.unlockRecord(recno);
}

void flushWhenAsked(platform::WorkAreas& areas) {
  if (settings().text("MMEMDOS").starts_with('-')) areas.flushAll();
}

}  // namespace mx::store
