/*
 * Runs the cooperative screen. The first "CO" record of the company is copied into the items,
 * checked against the accounting result, recomputed and drawn. The results rows and then the
 * corrections are entered as two groups. Each field's callback reruns F_COOPE on the shared items,
 * with kind 1 for the results rows and kind 2 for the corrections, and redraws the computed items.
 * Saving writes all 29 items back, resets the company states and flushes when asked.
 */
#include <algorithm>
#include <string>

#include "platform/console.h"
#include "shell/computed_amount.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/titulo.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/cooperative_results.h"
#include "taxentry/regime_screens.h"

namespace mx::taxentry {

using platform::Money;

namespace {

constexpr std::string_view kPicture = "99999,999.99";
constexpr int kCoopCol = 53, kExtraCol = 66;

struct Place {
  int row, col, item;
};
// The fields, in the order they are entered: the results rows, then the corrections.
constexpr Place kResultFields[] = {{6, kCoopCol, 1},  {6, kExtraCol, 5}, {7, kCoopCol, 2},
                                   {7, kExtraCol, 6}, {8, kCoopCol, 3},  {8, kExtraCol, 7},
                                   {9, kCoopCol, 28}, {9, kExtraCol, 29}};
constexpr Place kCorrectionFields[] = {{12, kCoopCol, 10},
                                       {13, kCoopCol, 11},
                                       {14, kCoopCol, 12},
                                       {15, kCoopCol, 13},
                                       {16, kCoopCol, 14}};
// The computed items, drawn but never entered.
constexpr Place kShown[] = {{10, kExtraCol, 8},  {11, kCoopCol, 9},   {11, kExtraCol, 15},
                            {12, kExtraCol, 16}, {13, kExtraCol, 17}, {14, kExtraCol, 18},
                            {16, kExtraCol, 20}, {17, kCoopCol, 21},  {17, kExtraCol, 22}};

void drawShown(const CooperativeItems& items) {
  for (const Place& p : kShown)
    shell::drawComputed(p.row, p.col, coopItem(items, p.item), kPicture);
}

// True when the company has no EMPRE record or its ESTADO is two blanks.
bool changedSinceLiquidation(int company) {
  platform::Table& empre = store::areas()["EMPRE"];
  // The company table is indexed on the company number, a numeric key (not an amount).
  return !empre.seek(static_cast<double>(company)) || empre.getText("ESTADO") == "  ";
}

}  // namespace

bool F_SOCCOOPE() {
  platform::WorkAreas& areas = store::areas();
  platform::Table& datos = areas["DATOS"];
  const int company = store::runState().MNUMERO;
  const Money accounting = store::workingSet().A_DIST1[0];
  shell::F_TITULO(areas, "CO");

  const auto stored = store::readNumeric(datos, company, "CO", 1).front();
  CooperativeItems items{};
  std::copy_n(stored.begin(), kCooperativeItems, items.begin());
  // Judged on the stored values, before openCooperative replaces item 13 and recomputes the rest.
  const bool mustSave = cooperativeOutOfStep(items, accounting) || changedSinceLiquidation(company);
  openCooperative(items, accounting);
  drawShown(items);

  // The callback always returns true, so a typed value is never refused; it only recomputes and
  // redraws.
  const auto field = [&](const Place& p, int kind) {
    shell::F_GET(p.row, p.col,
                 shell::Var("CO[" + std::to_string(p.item) + "]", coopItem(items, p.item)),
                 kPicture, {}, [&, kind, n = p.item] {
                   F_COOPE(kind, items, accounting, n);
                   drawShown(items);
                   return true;
                 });
  };
  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {[&] {
                     for (const Place& p : kResultFields) field(p, 1);
                   },
                   [&] {
                     for (const Place& p : kCorrectionFields) field(p, 2);
                   }};
  const auto save = [&] {
    store::writeSlots(datos, company, "CO", {{1, {items.begin(), items.end()}}});
    store::resetCompanyStates(areas["EMPRE"], company, false);
    store::flushWhenAsked(areas);
  };
  screen.save = save;
  const shell::ScreenResult result = shell::runEntryScreen(screen);
  if (!result.accepted) return false;
  // An accepted but unsaved screen is still saved when the stored items were out of step or the
  // state was blank, so the record matches what was shown.
  if (!result.saved && mustSave) save();
  return true;
}

}  // namespace mx::taxentry
