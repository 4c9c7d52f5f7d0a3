/*
 * Loads one text-record list of the company in work from the CARAC table into a ListRun, draws it
 * ten rows at a time from row 8, and writes it back. F_ENTRA drives the run: F_BUSCAPAT fills
 * run.entries, F_SAYPATRI, drawEntry and blankRow draw them, the edit mode in list_edit_mode.cpp
 * changes them, and F_TRASPASA encodes the non-blank entries back over the list's records. The
 * ListRun is the state they all share.
 */
#include "taxentry/list_editor.h"

#include "platform/console.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/titulo.h"
#include "store/company_state.h"
#include "store/list_records.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxentry/list_run.h"

namespace mx::taxentry {
using platform::console;

namespace {

int company() {
  return store::runState().MNUMERO;
}

// An empty string also counts as blank.
bool allBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void F_BUSCAPAT(ListRun& run) {
  const auto records = store::readListRecords(store::areas()["CARAC"], company(), run.layout.code);
  // With a detail line the records come in pairs, the entry then its detail. A deleted or blank
  // entry line skips its detail too. A final entry without a following record keeps an empty
  // detail.
  const std::size_t step = run.layout.detailLine ? 2 : 1;
  for (std::size_t i = 0; i < records.size(); i += step) {
    if (records[i].deleted || allBlank(records[i].text)) continue;
    ListEntry e = decodeEntry(run.layout, records[i].text);
    if (run.layout.detailLine && i + 1 < records.size()) e.detail = records[i + 1].text;
    run.entries.push_back(std::move(e));
  }
  const auto wide = listWideFields(run.layout);
  // The list-wide values live in the first loaded entry's number slots; an empty list keeps the
  // zeros of run.wide.
  for (std::size_t k = 0; k < wide.size() && !run.entries.empty(); ++k)
    run.wide[k] = run.entries.front().number[wide[k]];
  if (run.layout.code == "T1") loadPartners(run);
}

void blankRow(const ListRun& run, int row) {
  platform::SavedRect image = run.emptyRow;
  image.top = image.bottom = row;
  console().restore(image);
}

// Fields with no column, and list-wide fields (drawn on rows 19 and 20 by drawWide), are not drawn
// in the row.
void drawEntry(const ListRun& run, std::size_t entry, int row) {
  const auto& fields = run.layout.fields;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].column > 0 && !fields[i].listWide)
      console().write(row, fields[i].column, displayed(fields[i], run.entries[entry], i));
}

void F_SAYPATRI(const ListRun& run, std::size_t first) {
  for (int r = 0; r < kRowsShown; ++r) {
    const int row = kFirstListRow + r;
    const std::size_t entry = first + static_cast<std::size_t>(r);
    blankRow(run, row);
    if (entry < run.entries.size()) drawEntry(run, entry, row);
  }
}

void drawWide(const ListRun& run) {
  const auto wide = listWideFields(run.layout);
  for (std::size_t k = 0; k < wide.size(); ++k)
    console().write(19 + static_cast<int>(k), 72,
                    shell::formatNumber(run.wide[k], run.layout.fields[wide[k]].picture));
}

void F_ANULAPAT(ListRun& run, std::size_t entry) {
  run.entries[entry] = emptyEntry(run.layout);
}

void F_MASPATRI(ListRun& run) {
  run.entries.push_back(emptyEntry(run.layout));
}

void F_TRASPASA(ListRun& run) {
  shell::clearMessageLine();
  shell::writeMessage("GUARDANDO ... ");
  const auto wide = listWideFields(run.layout);
  std::vector<std::string> lines;
  for (const ListEntry& entry : run.entries) {
    if (blankEntry(run.layout, entry)) continue;
    // The list-wide values belong to whichever entry is written first.
    ListEntry written = entry;
    // Only the first written entry carries run.wide; later ones get zero. With entries 0 blank, 1
    // and 2, entry 1 takes the values and entry 2 zeros, because a blank entry adds no line.
    for (std::size_t k = 0; k < wide.size(); ++k)
      written.number[wide[k]] = lines.empty() ? run.wide[k] : platform::Decimal();
    lines.push_back(encodeEntry(run.layout, written));
    if (run.layout.detailLine) lines.push_back(entry.detail);
  }
  if (run.layout.code == "VI") store::workingSet().M_REGVINCU = "+";
  if (run.layout.code == "T1") closePartners(run);
  auto& areas = store::areas();
  store::writeList(areas["CARAC"], company(), run.layout.code, lines);
  store::resetCompanyStates(areas["EMPRE"], company(), run.layout.resetsAccounts);
  store::flushWhenAsked(areas);
}

bool F_ENTRA(std::string_view code, std::string_view textKey, bool saveAlways) {
  const ListLayout* layout = listLayout(code);
  if (layout == nullptr) return false;
  ListRun run{*layout};
  shell::F_TITULO(store::areas(), textKey);
  // Saved after F_TITULO has drawn the header and before any row is drawn, because blankRow copies
  // this image onto every row it clears.
  run.emptyRow = console().save(kFirstListRow, 1, kFirstListRow, 78);
  F_BUSCAPAT(run);

  // An empty list goes straight into edit mode with one empty entry. Entering edit mode sets
  // edited even if nothing changes, so such a list is written once accepted.
  bool editing = run.entries.empty();
  bool edited = false;
  if (editing)
    F_MASPATRI(run);
  else
    F_SAYPATRI(run, 0);
  if (run.layout.code == "T1") drawPartnerTotals(run);
  for (;;) {
    if (editing) {
      edited = true;
      if (!F_DATOSPAT(run) || !editWide(run)) return false;
    }
    drawWide(run);
    if (!shell::F_CORRECTO(" +-")) return false;
    // "+" goes back to editing from entry 0 on the top row. Any other accepted answer ends the
    // run.
    if (shell::shellState().MOPCION == "+") {
      run.n = 0;
      run.p = 1;
      F_SAYPATRI(run, 0);
      editing = true;
      continue;
    }
    if (edited || saveAlways) F_TRASPASA(run);
    return true;
  }
}

}  // namespace mx::taxentry
