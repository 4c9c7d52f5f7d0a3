/*
 * Shows and edits the eight lines of the management report, kept as text section IG in CARAC. The
 * lines are read and cut or lengthened to kReportWidth, and drawn between the captions of label
 * block "IG" next to two profit-and-loss figures. They are edited on one entry screen, and a save
 * writes them back and calls notesChanged.
 */
#include "accountsentry/management_report.h"

#include <array>
#include <string>
#include <vector>

#include "accountsentry/accounts_menu.h"
#include "platform/console.h"
#include "platform/table.h"
#include "shell/entry_screen.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::accountsentry {

namespace {
// Rows of the captions (records 8 to 14 of the block "IG") and of the report's lines.
constexpr std::array<int, 7> kCaptionRows = {5, 7, 8, 9, 12, 15, 18};
// The line rows fall between caption rows 9, 12, 15 and 18, so captions and lines interleave.
constexpr std::array<int, kReportLines> kLineRows = {10, 11, 13, 14, 16, 17, 19, 20};
// The seek lands on the block's first record, so the first skip moves 7 records to reach record 8,
// and each later skip moves 1.
constexpr int kFirstCaption = 8;
constexpr int kLineCol = 5, kFigureCol = 55;

void drawCaptions() {
  auto& con = platform::console();
  platform::Table& texts = store::areas()["TEXTO"];
  const bool found = texts.seek("IG");
  for (int i = 0; i < static_cast<int>(kCaptionRows.size()); ++i) {
    texts.skip(i == 0 ? kFirstCaption - 1 : 1);
    // Without the "IG" block the skips still run and blank captions are written.
    con.write(kCaptionRows[i], 1, found ? texts.getText("TEXTO") : std::string());
  }
  const store::WorkingSet& ws = store::workingSet();
  // Row 7 shows the sum of the current year's first two profit-and-loss slots, and row 8 shows the
  // first distribution slot.
  con.write(7, kFigureCol, shell::formatNumber(store::sumSlots(ws.A_RESU1, 1, 2), "99,999,999.99"));
  con.write(8, kFigureCol, shell::formatNumber(ws.A_DIST1[0], "99,999,999.99"));
}
}  // namespace

void managementReport() {
  const int company = store::runState().MNUMERO;
  platform::Table& carac = store::areas()["CARAC"];
  const bool exists = carac.seek(store::sectionKey(company, "IG"));
  std::vector<std::string> lines = store::readText(carac, company, "IG", kReportLines);
  // Each line gets exactly kReportWidth characters, so every field has the same fixed width.
  for (std::string& line : lines) line.resize(kReportWidth);

  shell::F_CENTRA(3, 1, 78, " 1.6.2.- INFORME DE GESTION ");
  drawCaptions();

  shell::EntryScreen screen;
  // A company with no IG record opens straight into editing.
  screen.startEditing = !exists;
  screen.groups = {[&lines] {
    for (int i = 0; i < kReportLines; ++i)
      shell::F_GET(kLineRows[i], kLineCol, shell::Var("MINFORME" + std::to_string(i + 1), lines[i]),
                   "", [] { return shell::F_WHEN(0, ""); });
  }};
  screen.save = [&] {
    // The lines go onto the report's records in order; missing records are appended.
    store::writeText(store::areas()["CARAC"], company, "IG", lines);
    notesChanged();
  };
  shell::runEntryScreen(screen);
}

}  // namespace mx::accountsentry
