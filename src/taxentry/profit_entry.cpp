/*
 * Runs the profit and loss entry. Each page edits copies of both years' lines and redraws each
 * year's column totals through F_PERD1 or F_DISTR1 as fields are left. Only a saved page replaces
 * the working set's arrays. ENTRAPER chains pages 1 to 6 and then the distribution, stops at the
 * first page not accepted, and writes to the store once at the end when any page was saved.
 */
#include "taxentry/profit_entry.h"

#include "platform/console.h"
#include "shell/picture.h"
#include "shell/titulo.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/amount_page.h"
#include "taxentry/amount_save.h"

namespace mx::taxentry {

namespace {

// The distribution page's computed amounts stand one column right of the fields.
int distributionColumn(int year) {
  return amountColumn(year) + 1;
}

// Elements 2 and 3 (the rest of the base), then elements 4 to 11 (the applications).
std::vector<std::vector<FieldRow>> distributionGroups() {
  // Rows follow element + 8, so element 4 is on row 12 and element 11 on row 19; element 1 is not
  // among the fields but drawn on row 7 above.
  std::vector<FieldRow> base{{8, 2}, {9, 3}};
  std::vector<FieldRow> applications;
  for (int element = 4; element <= 11; ++element) applications.push_back({element + 8, element});
  return {base, applications};
}

}  // namespace

bool F_PERD(std::string_view key, int page, bool& M_GRABA) {
  auto& ws = store::workingSet();
  shell::F_TITULO(store::areas(), key);
  AmountCopies copies = AmountCopies::of(ws.A_RESU1, ws.A_RESU2);
  const auto totals = [&](int year, int slot) {
    drawTotals(F_PERD1(page, slot, copies.year(year)), amountColumn(year));
  };
  // Both columns are drawn before the form runs, with slot 0 so that every subtotal is computed
  // and not only the triggered ones.
  totals(1, 0);
  totals(2, 0);

  const shell::ScreenResult result = runAmountPage({profitPage(page).fields}, copies, totals);
  if (!result.accepted) return false;
  if (result.saved) {
    M_GRABA = true;
    // carryResultOfYear reads the working set, so the edited lines must already have replaced its
    // arrays when it runs.
    copies.replace(ws.A_RESU1, ws.A_RESU2);
    carryResultOfYear(ws);
  }
  return true;
}

bool F_DISTR(std::string_view key, bool& M_GRABA) {
  auto& ws = store::workingSet();
  shell::F_TITULO(store::areas(), key);
  AmountCopies copies = AmountCopies::of(ws.A_DIST1, ws.A_DIST2);
  for (int year = 1; year <= 2; ++year)
    platform::console().write(7, distributionColumn(year),
                              shell::formatNumber(copies.year(year)[0], kDistributionPicture));
  const auto totals = [&](int year, int) {
    drawTotals(F_DISTR1(copies.year(year)), distributionColumn(year), kDistributionPicture);
  };
  totals(1, 0);
  totals(2, 0);

  const shell::ScreenResult result = runAmountPage(distributionGroups(), copies, totals);
  if (!result.accepted) return false;
  if (result.saved) {
    M_GRABA = true;
    copies.replace(ws.A_DIST1, ws.A_DIST2);
  }
  return true;
}

void ENTRAPER() {
  bool M_GRABA = false;
  store::areas().select("DATOS");
  bool accepted = true;
  for (int page = 1; page <= 6 && accepted; ++page)
    accepted = F_PERD(page == 1 ? "PE" : "NO", page, M_GRABA);
  if (accepted) F_DISTR("NO", M_GRABA);
  if (M_GRABA) saveProfitAndLoss(store::areas(), store::runState().MNUMERO, store::workingSet());
}

}  // namespace mx::taxentry
