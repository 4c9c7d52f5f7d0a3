#include "store/company_state.h"

#include "store/record_lock.h"
#include "store/settings.h"

namespace mx::store {

void resetCompanyStates(platform::Table& empre, int company, bool accountsToo) {
  if (!empre.seek(static_cast<double>(company))) return;
  RECLOCK(empre, 0);
  empre.put("ESTADO", "  ");
  if (accountsToo) {
    empre.put("CUENTA", "  ");
    empre.put("MEMORIA", "  ");
  }
  empre.unlockRecord(empre.recno());
}

void flushWhenAsked(platform::WorkAreas& areas) {
  if (settings().text("MMEMDOS").starts_with('-')) areas.flushAll();
}

}  // namespace mx::store
