/*
 * Two console screens for the joint taxation records. F_SOCCONJU edits the volume amounts of
 * record TR, recomputing them with F_CONJU and checking them with jointVolumeProblem after each
 * field and again on save. It writes TR only once the volumes pass as a whole. F_LIQCONJU edits
 * territory amounts in a table joined from TR, L5 and L6, recomputing it with F_LIQUI_6 after each
 * field, and writes the first 40 slots of L6 whenever the screen is accepted. Both read a missing
 * record as empty.
 */
#include "taxcalc/joint_screens.h"

#include <optional>
#include <string>

#include "platform/cp850.h"
#include "shell/computed_amount.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/joint_taxation.h"
#include "shell/titulo.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "taxcalc/joint_taxation.h"

namespace mx::taxcalc {

using platform::Money;

namespace {

constexpr std::string_view kPicture = "99999,999.99";
constexpr std::string_view kPercentPicture = "999.99";
constexpr std::string_view kAmountKeysHelp = "[+] Calculadora; [/] Conversor Euros";

// Only the section's first record is used; when there is none, nullopt lets the caller start from
// zeros.
std::optional<Items> readRecord(std::string_view code) {
  const auto records =
      store::readNumericList(store::areas()["DATOS"], store::runState().MNUMERO, code);
  if (records.empty()) return std::nullopt;
  return records.front();
}

void tell(std::string_view message) {
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(message);
}

void drawVolumes(const JointItems& items) {
  shell::drawComputed(8, 49, item(items, 3), kPicture);
  // Items 9..12 are drawn as percentages on rows 10..13, beside fields 4..7, which are entered at
  // column 49 on the same rows.
  for (int j = 4; j <= 7; ++j) shell::drawComputed(j + 6, 63, item(items, j + 5), kPercentPicture);
  shell::drawComputed(14, 49, item(items, 8), kPicture);
  shell::drawComputed(14, 63, item(items, 13), kPercentPicture);
}

constexpr int kTerritoryCols[] = {14, 27, 40, 53};
constexpr int kTotalCol = 66;

void drawApportion(shell::JointTable& items) {
  // Rows 8, 9, 13 and 18 are drawn for every territory. Only territories 1..3 are entered, so the
  // loop below draws the fourth territory's other rows.
  for (int t = 1; t <= 4; ++t) {
    const int col = kTerritoryCols[t - 1];
    shell::drawComputed(8, col, shell::jointItem(items, 60 + t), kPicture);
    shell::drawComputed(9, col, shell::jointCell(items, t, 1), kPicture);
    shell::drawComputed(13, col, shell::jointCell(items, t, 5), kPicture);
    shell::drawComputed(18, col, shell::jointCell(items, t, 10), kPicture);
  }
  for (const int j : {2, 3, 4, 6, 7, 8, 9})
    shell::drawComputed(8 + j, kTerritoryCols[3], shell::jointCell(items, 4, j), kPicture);
  shell::drawComputed(8, kTotalCol, shell::jointItem(items, 65), kPicture);
  shell::drawComputed(9, kTotalCol, shell::jointItem(items, 49), kPicture);
  // Row 9 shows item 49 and rows 10..18 show items 50..58, so the total column holds item row +
  // 40.
  for (int j = 2; j <= 10; ++j)
    shell::drawComputed(8 + j, kTotalCol, shell::jointItem(items, 48 + j), kPicture);
}

}  // namespace

bool F_SOCCONJU() {
  platform::WorkAreas& areas = store::areas();
  const int company = store::runState().MNUMERO;
  shell::F_TITULO(areas, "TR");
  const std::optional<Items> stored = readRecord("TR");
  // F_CONJU derives the computed items, such as item 3, before the first draw.
  JointItems items = stored ? jointFromRecord(*stored) : JointItems{};
  F_CONJU(items);
  drawVolumes(items);

  // A refused volume leaves its message on the line until a volume is accepted.
  bool told = false;
  const auto check = [&](int n) {
    F_CONJU(items);
    drawVolumes(items);
    const std::optional<std::string_view> problem = jointVolumeProblem(items);
    // The first amount may be left before the second is corrected; the second is refused when
    // the volume of operations comes out negative; a territory's volume for any fault.
    if (problem && n != 1 && (n != 2 || item(items, 3).negative())) {
      tell(*problem);
      told = true;
      return false;
    }
    // The next accepted field brings back the amount keys help in place of the message.
    if (told) {
      shell::clearMessageLine();
      shell::writeMessage(kAmountKeysHelp);
      told = false;
    }
    return true;
  };
  const auto field = [&](int row, int n) {
    // The field edits item n in place, and its check passes n so that the rule above knows which
    // field was left.
    shell::F_GET(row, 49, shell::Var("TR[" + std::to_string(n) + "]", item(items, n)), kPicture, {},
                 [&check, n] { return check(n); });
  };

  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {[&] {
                     field(6, 1);
                     field(7, 2);
                   },
                   [&] {
                     for (int j = 4; j <= 7; ++j) field(j + 6, j);
                   }};
  bool confirmed = false;
  screen.save = [&] { confirmed = true; };
  // save runs only after an edit, so an acceptance without changes leaves confirmed false and
  // returns without writing.
  for (;;) {
    if (!shell::runEntryScreen(screen).accepted) return false;
    if (!confirmed) return true;
    // The volumes as a whole: an edit pass may have been left before every field was checked.
    F_CONJU(items);
    const std::optional<std::string_view> problem = jointVolumeProblem(items);
    if (!problem) break;
    tell(*problem);
    // Reset so that a later acceptance without edits is not taken as a confirmed save; the screen
    // then runs again with startEditing set.
    confirmed = false;
    screen.startEditing = true;
  }
  // Written only after the whole check passes; the company states are then reset and the areas
  // flushed when asked.
  store::writeNumeric(areas["DATOS"], company, "TR", {jointToRecord(items)});
  store::resetCompanyStates(areas["EMPRE"], company, false);
  store::flushWhenAsked(areas);
  return true;
}

bool F_LIQCONJU() {
  platform::WorkAreas& areas = store::areas();
  const int company = store::runState().MNUMERO;
  shell::F_TITULO(areas, "L6");
  shell::JointTable items =
      shell::jointRecords(readRecord("TR").value_or(Items{}), readRecord("L5").value_or(Items{}),
                          readRecord("L6").value_or(Items{}));
  shell::F_LIQUI_6(items);
  drawApportion(items);

  const auto field = [&](int row, int territory) {
    // Cells 2..4 and 6..9 are entered on rows 10..12 and 14..17. The variable is numbered 10 *
    // (territory - 1) + j, so territory 2 on row 14 is L6[16].
    const int j = row - 8;
    shell::F_GET(row, kTerritoryCols[territory - 1],
                 shell::Var("L6[" + std::to_string(10 * (territory - 1) + j) + "]",
                            shell::jointCell(items, territory, j)),
                 kPicture, {}, [&] {
                   // Every value is accepted, and each one recomputes and redraws the whole
                   // apportionment.
                   shell::F_LIQUI_6(items);
                   drawApportion(items);
                   return true;
                 });
  };
  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {[&] {
                     // Each group runs row by row across territories 1..3.
                     for (int row = 10; row <= 12; ++row)
                       for (int t = 1; t <= 3; ++t) field(row, t);
                   },
                   [&] {
                     for (int row = 14; row <= 17; ++row)
                       for (int t = 1; t <= 3; ++t) field(row, t);
                   }};
  if (!shell::runEntryScreen(screen).accepted) return false;
  // Saved even unrevised, so that the stored shares follow the result just computed.
  store::writeSlots(areas["DATOS"], company, "L6", {{1, {items.begin(), items.begin() + 40}}});
  store::flushWhenAsked(areas);
  return true;
}

}  // namespace mx::taxcalc
