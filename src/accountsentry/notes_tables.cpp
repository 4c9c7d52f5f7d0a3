/*
 * Runs the notes tables. For each section it loads the two year records from DATOS into 40-slot
 * copies and walks the layout's screens, drawing captions and running one entry screen per screen.
 * If any screen was saved, both copies are written back once at the end. `consumed` carries on
 * from screen to screen, so each screen's captions continue where the previous screen's stopped in
 * the label block. Each screen edits its own working copies, so a screen left unsaved leaves the
 * section copies as the last saved screen had them.
 */
#include "accountsentry/notes_tables.h"

#include <string>
#include <vector>

#include "accountsentry/accounts_menu.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/computed_amount.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"

namespace mx::accountsentry {
using namespace platform::literals;
using platform::Money;

namespace {
constexpr std::string_view kPicture = "99,999,999.99";
using Copy = std::vector<Money>;

// Year 1 is the current year at column 49; any other year is the previous year at column 65.
int yearColumn(int year) {
  return year == 1 ? 49 : 65;
}

// Reads the caption block of the section from record `consumed` on and writes the screen's
// lines; records beyond the block show as blank lines.
void drawCaptions(const NoteSection& section, const NoteCaptions& captions, int& consumed) {
  auto& con = platform::console();
  con.fill(6, 1, 21, 78, ' ');
  platform::Table& texts = store::areas()["TEXTO"];
  const bool found = texts.seek(section.code);
  if (found) texts.skip(consumed);
  const auto next = [&] {
    std::string line;
    // CLAVE is compared with the section code so records past the block show blank, while
    // `consumed` still counts them.
    if (found && !texts.eof() && texts.getText("CLAVE") == section.code)
      line = texts.getText("TEXTO");
    if (found) texts.skip(1);
    ++consumed;
    return line;
  };
  if (captions.headerRow != 0) con.write(captions.headerRow, 1, next());
  for (int i = 0; i < captions.skip; ++i) next();
  for (int i = 0; i < captions.lines; ++i) con.write(captions.firstRow + i, 1, next());
}

void drawSubtotals(const NoteScreen& screen, int year, int slot, Copy& values) {
  for (const NoteTotal& t : noteSubtotals(screen, slot, values))
    shell::drawComputed(t.row, yearColumn(year), t.value, kPicture);
}

// One screen over working copies of the section copies; accepted after editing, the working
// copies replace them.
shell::ScreenResult runNoteScreen(const NoteScreen& screen, bool startEditing, Copy& current,
                                  Copy& previous) {
  // Edits go to these copies, so the section copies change only through save.
  Copy work1 = current, work2 = previous;
  // Screens marked currentYearOnly edit and total only the column at 49.
  const int years = screen.currentYearOnly ? 1 : 2;
  const auto copyOf = [&](int year) -> Copy& { return year == 1 ? work1 : work2; };
  // Slot 0 draws every subtotal once before editing and writes nothing.
  for (int year = 1; year <= years; ++year) drawSubtotals(screen, year, 0, copyOf(year));

  shell::EntryScreen entry;
  entry.amounts = true;
  entry.startEditing = startEditing;
  entry.groups = {[&] {
    for (const NoteInput& in : screen.inputs)
      for (int year = 1; year <= years; ++year)
        shell::F_GET(in.row, yearColumn(year),
                     shell::Var::element(year == 1 ? "A_PROV1" : "A_PROV2", copyOf(year), in.slot),
                     kPicture, {}, [&, year, slot = in.slot] {
                       drawSubtotals(screen, year, slot, copyOf(year));
                       return true;
                     });
  }};
  entry.save = [&] {
    current = work1;
    previous = work2;
  };
  return shell::runEntryScreen(entry);
}

// Only the first kNoteSlots slots of a year record are kept.
Copy slotsOf(const store::SectionValues& record) {
  return {record.begin(), record.begin() + kNoteSlots};
}
}  // namespace

void editNoteSection(const NoteSection& section) {
  const int company = store::runState().MNUMERO;
  platform::Table& datos = store::areas()["DATOS"];
  const bool exists = datos.seek(store::sectionKey(company, section.code));
  const std::vector<store::SectionValues> stored =
      store::readNumeric(datos, company, section.code, 2);
  Copy current = slotsOf(stored[0]), previous = slotsOf(stored[1]);

  bool changed = false;
  int consumed = 0;
  for (std::size_t i = 0; i < section.screens.size(); ++i) {
    const NoteScreen& screen = section.screens[i];
    shell::F_CENTRA(3, 1, 78, noteTitle(section, static_cast<int>(i) + 1));
    drawCaptions(section, screen.captions, consumed);
    // Only the first screen of a section with no record opens in edit mode.
    const shell::ScreenResult result = runNoteScreen(screen, i == 0 && !exists, current, previous);
    // A screen saved before a later one is abandoned still counts, so its figures are written.
    changed = changed || result.saved;
    if (!result.accepted) break;
  }
  if (!changed) return;
  // Both copies are written from slot 1 into the current-year and previous-year records.
  store::writeSlots(store::areas()["DATOS"], company, section.code, {{1, current}, {1, previous}});
  notesChanged();
}

void notesTables() {
  for (const NoteSection& section : noteSections()) {
    // The title band is cleared so a shorter title leaves nothing of the one before.
    platform::console().fill(3, 1, 3, 78, static_cast<unsigned char>("░"_cp[0]));
    editNoteSection(section);
  }
}

}  // namespace mx::accountsentry
