/*
 * Runs the carry-forward D screens on the console. F_SOCDEDUC walks the run from deducRun, drawing
 * each screen's labels before F_DEDUC takes over. F_DEDUC edits a copy of the record's items,
 * redrawing recomputeDeduc's totals after every field. On save it writes the items back, refreshes
 * A_DEDUC and raises the flags from flagsRaisedBySave.
 */
#include "taxcalc/carry_forward_screens.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "shell/computed_amount.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/titulo.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::taxcalc {

using platform::Money;

namespace {

// The label records of the second block, which a company that is not a cooperative passes over.
constexpr int kBlockRecords = 19;

void drawShown(const std::vector<DeducShown>& shown) {
  for (const DeducShown& s : shown) shell::drawComputed(s.row, s.col, s.value, kDeducAmountPicture);
}

bool isCooperative() {
  return store::workingSet().M_REGTRIBU == "4";
}

// The labels of screen `index` of the run. A cooperative's D5 keeps the title of the first
// block over the body of the second; other companies skip that second block.
void drawLabels(std::size_t index, bool cooperative) {
  platform::WorkAreas& areas = store::areas();
  // For a cooperative, the second block is drawn over the first while title row 3 is saved and
  // then put back.
  if (index == 0) {
    shell::F_TITULO(areas, "D ");
    if (!cooperative) return;
    const platform::SavedRect title = platform::console().save(3, 0, 3, 79);
    shell::F_TITULO(areas, "NO");
    platform::console().restore(title);
    return;
  }
  // Only the non-cooperative run skips here, because the cooperative's D5 has already used the
  // second block.
  if (index == 1 && !cooperative) areas["TEXTO"].skip(kBlockRecords);
  shell::F_TITULO(areas, "NO");
}

void raise(const DeducFlags& flags, store::WorkingSet& ws) {
  for (std::size_t k = 0; k < flags.dedu.size(); ++k)
    if (flags.dedu[k]) ws.M_REGDEDU[k] = "+";
  if (flags.resercan) ws.M_RESERCAN = "+";
}

void save(const DeducLayout& layout, const std::vector<Money>& items, bool cooperative) {
  platform::WorkAreas& areas = store::areas();
  const int company = store::runState().MNUMERO;
  store::writeSlots(areas["DATOS"], company, layout.section, {{1, items}});
  store::resetCompanyStates(areas["EMPRE"], company, false);
  store::flushWhenAsked(areas);
  store::WorkingSet& ws = store::workingSet();
  store::refreshDeductionSummary(ws.A_DEDUC, layout.section, items);
  raise(flagsRaisedBySave(layout.section, items, cooperative), ws);
}

}  // namespace

bool F_DEDUC(DeducScreen screen) {
  const DeducLayout& layout = deducLayout(screen);
  const bool cooperative = screen == DeducScreen::D5Cooperative;
  const store::SectionValues stored =
      store::readNumeric(store::areas()["DATOS"], store::runState().MNUMERO, layout.section, 1)
          .front();
  // Only the first layout.items slots are copied, so the stored record must hold at least that
  // many.
  std::vector<Money> items(stored.begin(), stored.begin() + layout.items);
  // Read once as the screen opens: this screen's own save, which refreshes A_DEDUC, does not
  // change it.
  const DeducContext context{store::workingSet().A_DEDUC[2]};
  const auto redraw = [&] {
    drawShown(recomputeDeduc(screen, items, context));
    // Returning true accepts every value; the callback only recomputes and redraws.
    return true;
  };
  redraw();

  shell::EntryScreen entry;
  entry.amounts = true;
  for (const auto& group : layout.groups)
    entry.groups.push_back([&items, &redraw, group] {
      for (const DeducField& f : group)
        shell::F_GET(f.row, f.col, shell::Var::element("A_APART", items, f.item),
                     f.percent ? kDeducPercentPicture : kDeducAmountPicture, {}, redraw);
    });
  entry.save = [&] { save(layout, items, cooperative); };
  return shell::runEntryScreen(entry).accepted;
}

bool F_SOCDEDUC() {
  const bool cooperative = isCooperative();
  const std::vector<DeducScreen> run = deducRun(cooperative);
  for (std::size_t i = 0; i < run.size(); ++i) {
    drawLabels(i, cooperative);
    if (!F_DEDUC(run[i])) return false;
  }
  return true;
}

}  // namespace mx::taxcalc
