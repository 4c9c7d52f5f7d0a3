/*
 * Drives the liquidation. F_SOCLIQUI checks both years' balance sheets and the tax period, clears
 * the company states, and runs any installed special-regime screen. It then calls F_LIQUI for L1,
 * L2, L4, L7 and L5 in turn, passing each result forward in M_LIQARRAS. F_LIQUI reads the section
 * record and replaces item 1 with the carried amount. It builds the context, lets the steps open
 * and recompute the items after every field, saves the record on confirmation, and copies applied
 * reductions and deductions into their own records. The joint apportionment screen follows L5.
 */
#include "taxcalc/liquidation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/computed_amount.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/not_available.h"
#include "shell/titulo.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxcalc/joint_screens.h"
#include "taxcalc/joint_taxation.h"
#include "taxcalc/liquidation_layout.h"
#include "taxcalc/liquidation_steps.h"

namespace mx::taxcalc {

using namespace platform::literals;
using platform::Money;

namespace {

// Both functions stay empty until setRegimeScreens installs them; runRegimeScreen then reports the
// option as unavailable.
RegimeScreens gRegimeScreens;

// A refusal of the driver: the warning signal, the message, and a key to go on.
void refuse(std::string_view message) {
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(message);
  // Waits for a key so the message stays visible before the caller returns.
  platform::console().readKey();
}

template <typename Assets, typename Liabilities>
bool balanced(const Assets& assets, const Liabilities& liabilities) {
  return platform::sumOf(assets) == platform::sumOf(liabilities);
}

// The first record of a section; zeros when there is none.
std::optional<Items> readRecord(platform::Table& datos, int company, std::string_view code) {
  // Only the first record counts; nullopt when the company has none for the section.
  const auto records = store::readNumericList(datos, company, code);
  if (records.empty()) return std::nullopt;
  return records.front();
}

Money readSlot(platform::Table& datos, int company, std::string_view code, int slot) {
  const auto record = readRecord(datos, company, code);
  // A missing section reads as 0.
  return record ? item(*record, slot) : Money();
}

// Writes the given slots into the section's record; a section that does not exist is left
// alone.
void writeExisting(platform::Table& datos, int company, std::string_view code,
                   const std::vector<std::pair<int, Money>>& slots) {
  // Without this check writeSection would create a section that the company does not have.
  if (store::readNumericList(datos, company, code).empty()) return;
  store::writeSection(datos, company, code, 1, {}, [&](platform::Table& t, std::size_t) {
    // Slot 1 lands on kFirstValueField, slot 2 on the field after it, and so on.
    for (const auto& [slot, value] : slots) t.put(store::kFirstValueField - 1 + slot, value);
  });
}

std::vector<std::pair<int, Money>> slotsOf(const Items& values, int from, int to) {
  std::vector<std::pair<int, Money>> out;
  for (int k = from; k <= to; ++k) out.emplace_back(k, item(values, k));
  return out;
}

LiquidationContext currentContext(platform::Table& datos, int company) {
  const store::WorkingSet& ws = store::workingSet();
  const store::RunState& run = store::runState();
  LiquidationContext ctx;
  ctx.regime = ws.M_REGTRIBU;
  ctx.transparency = ws.M_TIPOTRAN;
  ctx.size = ws.M_REDUDIME;
  ctx.coopRate = ws.M_TIPOCOOP;
  ctx.resident = ws.M_RESITRAN;
  ctx.nonResident = ws.M_NORETRAN;
  ctx.unidentified = ws.M_NOIDTRAN;
  // Counts both ends, so a period that starts and ends on the same day gives 1. A missing date
  // gives 0, which newCompanyBand treats as no band.
  ctx.periodDays = run.MPERINI.empty() || run.MPERFIN.empty() ? 0 : run.MPERFIN - run.MPERINI + 1;
  ctx.joint = ws.M_REGCONJU == "+";
  ctx.stateShare = stateShare(ctx.joint, readRecord(datos, company, "TR"));
  // The CO and D5 slots are read only for regime "4". For other regimes these context fields keep
  // whatever value LiquidationContext gives them.
  if (isCooperative(ctx)) {
    ctx.coopResults = readSlot(datos, company, "CO", 21);
    ctx.extraCoopResults = readSlot(datos, company, "CO", 22);
    ctx.coopPending = readSlot(datos, company, "D5", 30);
  }
  return ctx;
}

// The reductions applied of the investment groups go to their deduction records.
void closeReductions(const Items& l2, platform::Table& datos, int company) {
  // L2 items 29..34 are the applied amounts of fields 9..14 (item j + 20), that is, the six
  // limited reductions.
  writeExisting(datos, company, "D7", {{39, item(l2, 29)}, {55, item(l2, 30)}, {56, item(l2, 31)}});
  writeExisting(datos, company, "D8", {{39, item(l2, 32)}, {40, item(l2, 33)}, {41, item(l2, 34)}});
}

// What was applied of each deduction, into the deduction records.
void closeDeductions(const Items& l4, platform::Table& datos, int company) {
  const store::WorkingSet& ws = store::workingSet();
  // Nothing is written unless at least one of the first five deduction flags is "+".
  if (std::none_of(ws.M_REGDEDU.begin(), ws.M_REGDEDU.begin() + 5,
                   [](const std::string& f) { return f == "+"; }))
    return;
  DeductionRecords records{readRecord(datos, company, "D1"), readRecord(datos, company, "D2"),
                           readRecord(datos, company, "D3"), readRecord(datos, company, "D4")};
  F_CALCUDED(l4, ws.A_DEDUC, records);
  // Each record is written back as F_CALCUDED left it, but only if the section existed when it was
  // read.
  if (records.D1) writeExisting(datos, company, "D1", slotsOf(*records.D1, 35, 37));
  if (records.D2) writeExisting(datos, company, "D2", slotsOf(*records.D2, 52, 52));
  if (records.D3) {
    auto slots = slotsOf(*records.D3, 31, 42);
    // Slot 43 of D3 is deliberately not in either range.
    const auto second = slotsOf(*records.D3, 44, 57);
    slots.insert(slots.end(), second.begin(), second.end());
    writeExisting(datos, company, "D3", slots);
  }
  if (records.D4) writeExisting(datos, company, "D4", slotsOf(*records.D4, 25, 32));
}

// With joint taxation the State's and the foral territories' percentages stand on row 21.
void drawJointPercentages(platform::Table& datos, int company) {
  const std::optional<Items> tr = readRecord(datos, company, "TR");
  if (!tr) return;
  // Column 32 gets the State (slot 13), then columns 42, 52, 62 and 72 get slots 9..12. Each
  // stored value is divided by 100 for display.
  const int slots[] = {13, 9, 10, 11, 12};
  for (int k = 0; k < 5; ++k)
    shell::drawComputed(21, 32 + 10 * k,
                        Money::of(divide(item(*tr, slots[k]).decimal(), platform::Decimal(100), 2)),
                        "999.99");
}

void drawShown(const LiquidationLayout& layout, const Items& items) {
  // Item 1, the carried amount, is shown on every screen at the same place.
  shell::drawComputed(5, 63, item(items, 1), kLiquidationPicture);
  for (const ItemPlace& p : layout.shown)
    shell::drawComputed(p.row, p.col, item(items, p.item), p.picture);
}

bool runRegimeScreen(const std::function<bool()>& screen) {
  // Returning false makes F_SOCLIQUI stop before any liquidation screen runs.
  if (!screen) {
    shell::optionNotAvailable();
    return false;
  }
  return screen();
}

}  // namespace

void setRegimeScreens(RegimeScreens screens) {
  gRegimeScreens = std::move(screens);
}

// F_LIQUI uses the context only for reading, and captures items and the limits by reference in the
// recompute lambda.
bool F_LIQUI(char section, int itemCount, Money& M_LIQARRAS) {
  platform::WorkAreas& areas = store::areas();
  platform::Table& datos = areas["DATOS"];
  const int company = store::runState().MNUMERO;
  const std::string code = std::string("L") + section;
  shell::F_TITULO(areas, section == '1' ? "L " : "NO");

  const std::optional<Items> stored = readRecord(datos, company, code);
  Items items = stored.value_or(Items{});
  // The carried amount always replaces the stored item 1, even on a revisited screen.
  item(items, 1) = M_LIQARRAS;
  const LiquidationContext ctx = currentContext(datos, company);
  const store::WorkingSet& ws = store::workingSet();
  // Clears items of regimes that do not apply before the section opens, so stale values never
  // enter the totals.
  dropOtherRegimes(section, items, ctx);

  // The section's opening, then its recomputation from the field just left (0 on opening).
  std::function<bool(int)> recompute;
  L2Maxima reductionMaxima{};
  L4Limits deductionLimits;
  int firstStep = 0;
  switch (section) {
    case '1':
      openL1(items, ctx, stored.has_value());
      recompute = [&](int left) { return recomputeL1(items, ctx, left); };
      break;
    case '2':
      reductionMaxima = openL2(items, ws.A_DEDUC);
      recompute = [&](int left) { return recomputeL2(items, reductionMaxima, ctx, left); };
      // Starting L2 from field 3 recomputes every applied reduction, 3..17, once on opening.
      firstStep = 3;
      break;
    case '4':
      deductionLimits = openL4(items, ws.A_DEDUC, ctx);
      recompute = [&](int left) { return recomputeL4(items, deductionLimits, left); };
      break;
    case '7':
      recompute = [&](int) {
        recomputeL7(items, ctx);
        return true;
      };
      break;
    default:
      recompute = [&](int) {
        recomputeL5(items, ctx);
        return true;
      };
      break;
  }
  // Every item must be consistent before anything is drawn.
  recompute(firstStep);
  const LiquidationLayout layout = liquidationLayout(section, ctx);
  drawShown(layout, items);
  // Only L7 and L5 split their amounts between the State and the foral territories.
  if (ctx.joint && (section == '7' || section == '5')) drawJointPercentages(datos, company);

  // Items above their maxima on L2 and L4 are refused with the warning signal.
  const bool warns = section == '2' || section == '4';
  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups.push_back([&] {
    for (const ItemPlace& p : layout.fields)
      shell::F_GET(p.row, p.col,
                   shell::Var(code + "[" + std::to_string(p.item) + "]", item(items, p.item)),
                   p.picture, {}, [&, n = p.item] {
                     // Field n is recomputed from that field onward. An entry above its limit has
                     // already been lowered by the step, and false keeps the cursor on the field.
                     const bool accepted = recompute(n);
                     // Only L2 and L4 have limits worth signalling. The L1 cap on item 9 lowers
                     // the value silently.
                     if (!accepted && warns) shell::warningSignal();
                     drawShown(layout, items);
                     return accepted;
                   });
  });
  if (!shell::runEntryScreen(screen).accepted) return false;

  // An amount the table cannot hold is not half written: the screen is left unsaved.
  for (int n = 1; n <= itemCount; ++n)
    if (!item(items, n).fitsField()) {
      refuse(std::string("¡ IMPORTE DEMASIADO GRANDE EN LA CASILLA "_cp) + std::to_string(n) +
             " ! ...");
      return false;
    }

  // Confirmed, revised or not: the record is saved.
  store::writeSlots(datos, company, code,
                    {{1, std::vector<Money>(items.begin(), items.begin() + itemCount)}});
  // Runs only after the L2 or L4 record itself has been written, so those records stay in step.
  if (section == '2') closeReductions(items, datos, company);
  if (section == '4') closeDeductions(items, datos, company);
  // Only the last screen marks the return as computed. Any earlier screen clears the marks.
  if (section == '5')
    store::setTaxState(areas["EMPRE"], company, "L ");
  else
    store::resetCompanyStates(areas["EMPRE"], company, false);
  store::flushWhenAsked(areas);
  // resultItem gives 0 for L5, so the carried amount is then left as it was.
  if (const int result = resultItem(section)) M_LIQARRAS = item(items, result);
  return true;
}

void F_SOCLIQUI() {
  store::WorkingSet& ws = store::workingSet();
  // Checks the current year first, so its message wins when both sheets are unbalanced.
  if (!balanced(ws.A_ACTI1, ws.A_PASI1))
    return refuse("¡ BALANCE EJERCICIO ACTUAL CON DESCUADRE ! ... "_cp);
  if (!balanced(ws.A_ACTI2, ws.A_PASI2))
    return refuse("¡ BALANCE EJERCICIO ANTERIOR CON DESCUADRE ! ... "_cp);

  platform::WorkAreas& areas = store::areas();
  platform::Table& datos = areas["DATOS"];
  const int company = store::runState().MNUMERO;
  // The new-company band is prorated by the days of the period.
  if (ws.M_REDUDIME == "5" && currentContext(datos, company).periodDays < 1)
    return refuse("¡ PERIODO IMPOSITIVO INCORRECTO ! ... "_cp);

  // Company states are cleared and flushed before any screen runs, so abandoning part-way leaves
  // the return unmarked.
  store::resetCompanyStates(areas["EMPRE"], company, false);
  store::flushWhenAsked(areas);

  // Slot 40 of A6 is the tax base that starts the chain and becomes L1's item 1.
  const Money base = readSlot(datos, company, "A6", 40);
  if (ws.M_REGTRIBU == "3") {
    // Transparency types "3" and "4" keep a negative base; the others pass 0 to the partners
    // screen.
    const bool keepsNegative = ws.M_TIPOTRAN == "3" || ws.M_TIPOTRAN == "4";
    ws.M_BASETRAN = base.negative() && !keepsNegative ? Money() : base;
    if (!runRegimeScreen(gRegimeScreens.partners)) return;
  }
  if (ws.M_REGTRIBU == "4" && !runRegimeScreen(gRegimeScreens.cooperative)) return;

  Money M_LIQARRAS = base;
  // Item counts per screen. The first abandoned screen ends the run, and later screens keep their
  // saved records.
  const std::pair<char, int> screens[] = {{'1', 21}, {'2', 40}, {'4', 25}, {'7', 24}, {'5', 31}};
  for (const auto& [section, items] : screens)
    if (!F_LIQUI(section, items, M_LIQARRAS)) return;
  // F_LIQCONJU reads the latest TR and L5. Its result is not used here.
  if (ws.M_REGCONJU == "+") F_LIQCONJU();
}

}  // namespace mx::taxcalc
