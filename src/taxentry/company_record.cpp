/*
 * Draws row 1's company line and blanks the declaration states of the company record in work.
 * EMPRE is moved to record MREGISLIS and locked, its three state fields get two blanks each, it is
 * unlocked, and every table is flushed when MMEMDOS is "-".
 */
#include "taxentry/company_record.h"

#include "platform/console.h"
#include "shell/picture.h"
#include "shell/run_state.h"
#include "store/record_lock.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::taxentry {

void drawCompanyLine() {
  auto& con = platform::console();
  const shell::RunState& run = shell::runState();
  // Clears the row first, so a shorter name leaves nothing of the previous one.
  con.write(1, 1, std::string(78, ' '));
  con.write(1, 4, "Empresa    : ");
  con.write(1, 17, shell::formatNumber(run.MNUMERO, "999"));
  con.write(1, 21, run.MNOMBRE);
}

void resetDeclarationStates() {
  platform::Table& empre = store::areas()[std::string_view("EMPRE")];
  const auto recno = static_cast<std::uint32_t>(shell::runState().MREGISLIS);
  empre.go(recno);
  store::RECLOCK(empre, 0);
  for (const char* field : {"ESTADO", "CUENTA", "MEMORIA"}) empre.put(field, "  ");
  empre.unlockRecord(recno);
  if (store::settings().text("MMEMDOS") == "-") store::areas().flushAll();
}

}  // namespace mx::taxentry
