/*
 * Runs the balance sheet as seven pages: pages 1 to 3 edit the asset arrays and pages 4 to 7 edit
 * the liability arrays. Each page works on copies of the current-year and previous-year arrays. It
 * shows the other side's total on row 20 and redraws the running totals through F_BALA1 whenever a
 * field is left. ENTRABAL chains the pages through one M_GRABA flag and writes the "B " section
 * once at the end.
 */
#include "taxentry/balance_entry.h"

#include <array>

#include "platform/console.h"
#include "shell/picture.h"
#include "shell/titulo.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/amount_page.h"
#include "taxentry/amount_save.h"

namespace mx::taxentry {

using store::sumSlots;

bool F_BALA(std::string_view key, int page, bool& M_GRABA) {
  auto& ws = store::workingSet();
  shell::F_TITULO(store::areas(), key);
  // Pages 1 to 3 are the asset side and every later page is the liability side.
  const bool assets = page <= 3;

  AmountCopies copies;
  std::array<platform::Money, 2> base{};
  if (assets) {
    copies = AmountCopies::of(ws.A_ACTI1, ws.A_ACTI2);
    // For asset pages the other side's total is liability slots 1 to 32; for the other pages it is
    // asset slots 1 to 21.
    base = {sumSlots(ws.A_PASI1, 1, 32), sumSlots(ws.A_PASI2, 1, 32)};
  } else {
    // The result of the year is always the profit and loss total, kept in the working set.
    if (page == 4) {
      ws.A_PASI1[9] = sumSlots(ws.A_RESU1, 1, 50);
      ws.A_PASI2[9] = sumSlots(ws.A_RESU2, 1, 50);
    }
    copies = AmountCopies::of(ws.A_PASI1, ws.A_PASI2);
    base = {sumSlots(ws.A_ACTI1, 1, 21), sumSlots(ws.A_ACTI2, 1, 21)};
  }
  for (int year = 1; year <= 2; ++year) {
    // The other side's total; the asset pages add their own total to it negated.
    drawTotals({{20, base[year - 1]}}, amountColumn(year));
    if (assets) base[year - 1] = -base[year - 1];
  }
  if (page == 5)
    for (int year = 1; year <= 2; ++year)
      platform::console().write(11, amountColumn(year),
                                shell::formatNumber(copies.year(year)[9], kAmountPicture));

  const auto totals = [&](int year, int slot) {
    drawTotals(F_BALA1(page, slot, copies.year(year), base[year - 1]), amountColumn(year));
  };
  // Slot 0 draws each year's totals once before the first field is reached.
  totals(1, 0);
  totals(2, 0);

  const shell::ScreenResult result = runAmountPage({balancePage(page).fields}, copies, totals);
  // An abandoned page returns false, and ENTRABAL stops there.
  if (!result.accepted) return false;
  // A page accepted without saving leaves the working set and M_GRABA as they were.
  if (result.saved) {
    M_GRABA = true;
    if (assets)
      copies.replace(ws.A_ACTI1, ws.A_ACTI2);
    else
      copies.replace(ws.A_PASI1, ws.A_PASI2);
  }
  return true;
}

void ENTRABAL() {
  bool M_GRABA = false;
  store::areas().select("DATOS");
  for (int page = 1; page <= 7; ++page)
    if (!F_BALA(page == 1 ? "B " : "NO", page, M_GRABA)) break;
  // The save reads the working set, which holds the copies of each saved page. A later abandoned
  // page does not undo pages saved earlier in the run.
  if (M_GRABA) saveBalance(store::areas(), store::runState().MNUMERO, store::workingSet());
}

}  // namespace mx::taxentry
