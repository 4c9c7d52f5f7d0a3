/*
 * Runs the eight screens of the statement of changes in equity over one in-memory copy of the 220
 * values. ENTRACAM loads the values from four EC records and steps through the groups and parts.
 * Each F_CAMB screen edits a flat copy, and its fields' callbacks refresh `work` and redraw the
 * sums through F_CAMB1. An accepted save copies the values back and sets M_GRABA, and ENTRACAM
 * writes the records once after the loop.
 */
#include "taxentry/equity_entry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "shell/colors.h"
#include "shell/entry_screen.h"
#include "shell/form.h"
#include "shell/titulo.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "taxentry/amount_page.h"
#include "taxentry/amount_save.h"

namespace mx::taxentry {

namespace {
constexpr int kLetterCol = 1, kYearCol = 30;
constexpr std::array<int, 3> kColumnCols = {36, 51, 66};
constexpr int kTotalsCol = 66;

// The columns of a group: three, except the last group's two.
int columnsOf(int group) {
  // Group 4 holds columns 10 and 11 only: columnNumber(4, 2) is 3 * 3 + 2 = 11.
  return group == 4 ? 2 : 3;
}
int columnNumber(int group, int subColumn) {
  return 3 * (group - 1) + subColumn;
}

void drawRowLetters(int part) {
  struct Mark {
    int row;
    const char* letter[2];
    const char* year[2];
  };
  static constexpr std::array<Mark, 3> kMarks = {{{7, {"A", "C"}, {"2017", "2018"}},
                                                  {10, {"B", "D"}, {"2018", "2019"}},
                                                  {20, {"C", "E"}, {"2018", "2019"}}}};
  auto& con = platform::console();
  for (const Mark& m : kMarks) {
    con.write(m.row, kLetterCol, m.letter[part - 1]);
    con.write(m.row, kYearCol, m.year[part - 1]);
  }
}
}  // namespace

bool F_CAMB1(int group, int subColumn, int part, int row, const EquityValues& values) {
  drawTotals(equityColumnSums(values, part, columnNumber(group, subColumn), row),
             kColumnCols[subColumn - 1]);
  if (group == 4) drawTotals(equityRowTotals(values, part), kTotalsCol);
  return true;
}

bool F_CAMB(std::string_view key, int group, int part, EquityValues& values, bool& M_GRABA) {
  if (part == 1) {
    shell::F_TITULO(store::areas(), key);
  } else {
    shell::useTitleColor();
    // A part-2 screen shows its screen number, 2 * group: group 3 shows '6'.
    platform::console().write(3, 59, std::string(1, static_cast<char>('0' + 2 * group)));
    shell::useNormalColor();
  }
  drawRowLetters(part);
  // Row 0 draws every sum of each sub-column once, before editing starts.
  for (int sub = 1; sub <= columnsOf(group); ++sub) F_CAMB1(group, sub, part, 0, values);

  // The screen edits a copy of all the values, so the sums see the fields just typed.
  std::vector<platform::Money> copy(values.begin(), values.end());
  EquityValues work = values;
  shell::EntryScreen screen;
  screen.amounts = true;
  screen.groups = {[&] {
    for (int row = 1; row <= kEquityRows; ++row)
      for (int sub = 1; sub <= columnsOf(group); ++sub) {
        const int v = equityValue(part, columnNumber(group, sub), row);
        shell::F_GET(equityScreenRow(row), kColumnCols[sub - 1],
                     shell::Var::element("A_CAMB", copy, static_cast<std::size_t>(v)),
                     kAmountPicture, {}, [&, group, sub, part, row] {
                       // The whole copy is taken each time, so the sums count every field typed so
                       // far, not only this one.
                       std::copy(copy.begin(), copy.end(), work.begin());
                       return F_CAMB1(group, sub, part, row, work);
                     });
      }
  }};
  screen.save = [&] {
    std::copy(copy.begin(), copy.end(), values.begin());
    M_GRABA = true;
  };
  const shell::ScreenResult result = shell::runEntryScreen(screen);
  if (!result.accepted) return false;
  // Carried even when nothing was saved, and only over this group's columns: group 2 carries
  // columns 4 to 6.
  if (part == 1)
    carryClosingBalance(values, columnNumber(group, 1), columnNumber(group, columnsOf(group)));
  return true;
}

void ENTRACAM() {
  const int company = store::runState().MNUMERO;
  EquityValues values =
      equityFromRecords(store::readNumeric(store::areas()["DATOS"], company, "EC", 4));
  bool M_GRABA = false;
  // Screens in the order (group 1, part 1), (1, 2), (2, 1) ... (4, 2); the first one abandoned
  // ends the run, keeping what the screens before it accepted.
  for (int screen = 0; screen < 8; ++screen) {
    // E.g. screen 5 is group 3, part 2.
    const int group = screen / 2 + 1, part = screen % 2 + 1;
    // Part 2 gets no key, because its title block stays from part 1.
    const std::string_view key = part == 2 ? "" : group == 1 ? "EC" : "NO";
    if (!F_CAMB(key, group, part, values, M_GRABA)) break;
  }
  // Break skips the remaining screens but not this write, so edits accepted before an abandoned
  // screen are kept.
  if (M_GRABA) saveEquity(store::areas(), company, equityToRecords(values));
}

}  // namespace mx::taxentry
