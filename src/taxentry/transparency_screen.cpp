/*
 * Edits the grouping data of a transparent entity (section "T2") and leads into its partner list
 * (section "T1"). F_SOCTRANS first derives the partners' base from slot 40 of section "A6" into
 * the working set. It then runs the grouping screen and opens the list with deleted records
 * visible only when that screen is accepted. partnersForLiquidation opens the list directly, after
 * positioning the label table.
 */
#include <string>

#include "platform/cp850.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/titulo.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/deleted_visible.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/list_editor.h"
#include "taxentry/partner_shares.h"
#include "taxentry/regime_screens.h"

namespace mx::taxentry {

using namespace platform::literals;
using platform::Money;

namespace {

constexpr int kGroupingItems = 25;
constexpr std::string_view kAmountPicture = "99999,999.99";
constexpr std::string_view kPercentPicture = "999.99";
// The partner list's header block stands after the grouping data's, whose last label line is
// 18 records after its first.
constexpr int kLastGroupingLabel = 18;

Money& slot(store::SectionValues& values, int n) {
  // Slots are numbered from 1 as on the form, so slot 1 is element 0 of the values.
  return values.at(static_cast<std::size_t>(n - 1));
}

// A percentage of the grouping data is a share of 100: outside 0..100 it is refused with the
// warning signal.
bool percentInBounds(Money percent) {
  // 100_eur is the inclusive upper bound: 100 passes, while 100.01 or -0.01 are refused.
  if (!percent.negative() && percent <= 100_eur) return true;
  shell::warningSignal();
  return false;
}

void setPartnersBase() {
  store::WorkingSet& ws = store::workingSet();
  store::SectionValues a6 =
      store::readNumeric(store::areas()["DATOS"], store::runState().MNUMERO, "A6", 1).front();
  ws.M_BASETRAN = partnersBase(slot(a6, 40), ws.M_TIPOTRAN);
}

}  // namespace

bool F_TRANS2() {
  platform::WorkAreas& areas = store::areas();
  platform::Table& datos = areas["DATOS"];
  const int company = store::runState().MNUMERO;
  shell::F_TITULO(areas, "TF");
  store::SectionValues values = store::readNumeric(datos, company, "T2", 1).front();

  // Each row pairs an amount slot in column 26 with a percent slot in column 56; in the first
  // group row 7 edits slots 9 and 1, and in the second row 13 edits slots 13 and 5.
  const auto row = [&](int r, int amount, int percent) {
    shell::F_GET(r, 26, shell::Var("T2[" + std::to_string(amount) + "]", slot(values, amount)),
                 kAmountPicture);
    shell::F_GET(r, 56, shell::Var("T2[" + std::to_string(percent) + "]", slot(values, percent)),
                 kPercentPicture, {},
                 [&values, percent] { return percentInBounds(slot(values, percent)); });
  };
  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {[&] {
                     for (int k = 1; k <= 4; ++k) row(6 + k, 8 + k, k);
                   },
                   [&] {
                     for (int k = 5; k <= 8; ++k) row(8 + k, 8 + k, k);
                   },
                   [&] {
                     shell::F_GET(20, 66, shell::Var("T2[17]", slot(values, 17)), kAmountPicture);
                     shell::F_GET(21, 66, shell::Var("T2[18]", slot(values, 18)), kAmountPicture);
                   }};
  screen.save = [&] {
    // Only the first kGroupingItems slots are written back, as record 1 of section "T2".
    store::writeSlots(datos, company, "T2",
                      {{1, {values.begin(), values.begin() + kGroupingItems}}});
    store::resetCompanyStates(areas["EMPRE"], company, false);
    store::flushWhenAsked(areas);
  };
  return shell::runEntryScreen(screen).accepted;
}

void F_SOCTRANS() {
  setPartnersBase();
  if (!F_TRANS2()) return;
  const store::DeletedRecordsVisible shown;
  F_ENTRA("T1", "NO");
}

bool partnersForLiquidation() {
  platform::WorkAreas& areas = store::areas();
  const int remembered = areas.currentSlot();
  platform::Table& texts = areas["TEXTO"];
  texts.seek("TF");
  // Moving the label table 18 records past "TF" leaves it on the grouping data's last label line,
  // which the list's header block follows; the previously selected work area is restored before
  // the list runs.
  texts.skip(kLastGroupingLabel);
  areas.select(remembered);
  const store::DeletedRecordsVisible shown;
  return F_ENTRA("T1", "NO", true);
}

}  // namespace mx::taxentry
