#include "taxentry/identification.h"

#include "platform/console.h"
#include "platform/table.h"
#include "shell/state.h"
#include "store/deleted_visible.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "taxentry/characteristics_page.h"
#include "taxentry/company_page.h"
#include "taxentry/list_editor.h"

namespace mx::taxentry {

namespace {

// Records of a label block: the next page's block follows the last line of this one.
constexpr long kLabelBlock = 19;

}  // namespace

void ENTRACAR() {
  const store::DeletedRecordsVisible visible;
  platform::WorkAreas& areas = store::areas();
  areas.select("EMPRE");
  store::RunState& run = store::runState();
  if (run.MNUMERO == 999) {
    platform::console().write(1, 4, "Nueva Alta");
    if (!F_DATOS1()) {
      run.MNUMERO = 0;
      return;
    }
    // Numbering the company moved the label table: back to the last line of page 1's block.
    areas["EMPRE"].go(static_cast<std::uint32_t>(run.MREGISLIS));
    platform::Table& texts = areas["TEXTO"];
    texts.seek("I ");
    texts.skip(kLabelBlock - 1);
  } else if (!F_DATOS1()) {
    return;
  }
  shell::shellState().MMENSAJE.clear();
  if (!F_ENTRA("I2", "NO")) return;
  if (!F_DATOS3()) return;
  F_ENTRA("I4", "NO");
}

}  // namespace mx::taxentry
