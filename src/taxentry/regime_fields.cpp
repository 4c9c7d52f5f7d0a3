/*
 * Runs the regime fields of the characteristics page as form callbacks. The pre-condition opens a
 * table of regimes; the check accepts a digit, closes the table and, for regimes 3 and 4, runs a
 * window that must be completed. In both windows Esc loses its abandon action and each field runs
 * in its own form. A kind table opened by the pre-condition is closed after the run, and the
 * ¿VALE? answer decides whether the edited copies reach Characteristics.
 */
#include "taxentry/regime_fields.h"

#include <array>
#include <span>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/decimal.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/warning.h"
#include "store/working_set.h"

namespace mx::taxentry {
using namespace platform::literals;
using platform::console;
namespace key = platform::key;

namespace {

// Window content spans columns 49 to 78 of the kind windows (rows 6 to 22, columns 48 to 79).
constexpr int kWinLeft = 48;
constexpr int kWinRight = 79;

void clearRows(int top, int bottom, int left, int right) {
  console().fill(top, left, bottom, right, ' ');
}

// Writes the text of a list entry (1-based, as typed) on row 6 from column 47.
void showKind(std::string_view text) {
  clearRows(6, 6, 47, 78);
  console().write(6, 47, text);
}

// Reads only the first character: 0 to 9 for a digit, -1 for anything else, with an empty value
// counting as a blank.
int digit(const std::string& value) {
  const char c = value.empty() ? ' ' : value[0];
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The table window of a kind field: "n : text  " for each entry, from row `firstRow`.
void openKindTable(std::span<const std::string_view> texts, bool& open) {
  clearRows(21, 21, kWinLeft + 1, kWinRight - 1);
  console().write(21, 50, "Tipo s/Tabla");
  shell::F_ABRECUAD(10, 54, 20, 79, " TABLA DE TIPOS ");
  // Entries are numbered from 1, so entry n goes on row 12 + n: the first on row 13.
  for (std::size_t n = 1; n <= texts.size(); ++n)
    console().write(12 + static_cast<int>(n), 55,
                    std::to_string(n) + " : " + std::string(texts[n - 1]) + "  ");
  open = true;
}

void closeTable(bool& open) {
  // Closing only when open lets the windows call this after each run, whether or not the
  // pre-condition opened the table.
  if (open) shell::F_CIERCUAD();
  open = false;
}

// Runs one field in the window with Esc ending the form; true when it ended with Esc.
bool runWindowField(int row, int col, shell::Var var, std::string_view picture,
                    shell::Condition when, shell::Condition valid) {
  // Escape is turned on only around this one form; lastKey is read after the run, so it tells how
  // this field ended.
  shell::setEscape(true);
  shell::F_GET(row, col, std::move(var), picture, std::move(when), std::move(valid));
  shell::runForm();
  shell::setEscape(false);
  return shell::lastKey() == key::kEsc;
}

// "¿VALE?" at the foot of the window: " " accepts, "+" revises, "-" abandons.
std::string askVale() {
  std::string answer = " ";
  const shell::ConfirmOff confirmOff;
  shell::warningSignal();
  console().write(21, 50, "¿VALE?  [ ] [+] Rev./[-] No"_cp);
  shell::F_GET(21, 59, shell::Var("MVALE", answer), "#", {},
               [&answer] { return shell::F_MENU(answer, " +-"); });
  shell::runForm();
  return answer;
}

// Opens a kind window with the abandon action of Esc taken away.
void openKindWindow(std::string_view title) {
  // Without the binding, Esc inside the window cannot abandon the whole page; closeKindWindow
  // reinstalls F_ESCAPE, so the two must be paired.
  shell::removeKey(key::kEsc);
  shell::F_ABRECUAD(6, kWinLeft, 22, kWinRight, title);
}

// Closes it and gives Esc its abandon action back.
void closeKindWindow() {
  shell::F_CIERCUAD();
  shell::installKey(key::kEsc, shell::F_ESCAPE);
}

}  // namespace

bool F_WHEREGIM(RegimeEntry& entry) {
  shell::clearMessageLine();
  shell::writeMessage("Régimen s/ Tabla"_cp);
  shell::F_ABRECUAD(6, 40, 22, 79, " TABLA DE REGIMENES ");
  for (int code = 0; code <= 9; ++code)
    console().write(9 + code, 42, std::to_string(code) + " : " + std::string(store::A_REGIM[code]));
  entry.tableOpen = true;
  return true;
}

bool F_VALREGIM(RegimeEntry& entry) {
  const int code = digit(entry.values.AREGIM[0]);
  if (code < 0) {
    shell::warningSignal();
    return false;
  }
  // The table is closed before the regime's text is written on row 6 and before a kind window
  // opens over the same area.
  closeRegimeTable(entry);
  clearRows(6, 6, 26, 78);
  console().write(6, 26, store::A_REGIM[code]);
  if (code == 3) return F_REGTRANS(entry.values);
  if (code == 4) return F_REGCOOPE(entry.values);
  return true;
}

void closeRegimeTable(RegimeEntry& entry) {
  closeTable(entry.tableOpen);
}

bool F_REGIM(std::string_view kind, const std::string& value) {
  if (kind == "1") return shell::F_MENU(value, " +");
  // For other kinds an empty or all-blank value passes; otherwise the leading number must lie in
  // 1..2, so "2" passes and "3" is refused with the warning signal.
  if (value.find_first_not_of(' ') == std::string::npos) return true;
  const platform::Decimal number = platform::Decimal::leading(value);
  if (number >= 1 && number <= 2) return true;
  shell::warningSignal();
  return false;
}

bool F_REGTRANS(Characteristics& values) {
  openKindWindow(" CARACTER DE TRANSPARENCIA ");
  // The window edits local copies; values changes only when the loop ends on the accepting answer
  // " ", never on "-".
  std::string kind = values.M_TIPOTRAN;
  std::string answer;
  bool tableOpen = false;
  for (;;) {
    console().write(9, 49, "Tipo  ");
    const bool esc = runWindowField(
        9, 55, shell::Var("MTIPOTRAN", kind), "9",
        [&tableOpen] {
          openKindTable(store::A_TRANS, tableOpen);
          return true;
        },
        [&kind] { return shell::F_MENU(kind, "13456"); });
    closeTable(tableOpen);
    if (esc) {
      answer = "-";
      break;
    }
    // digit(kind) - 1 turns the typed kind into a 0-based index of A_TRANS: kind "4" shows entry
    // 3.
    console().write(9, 57, store::A_TRANS[digit(kind) - 1]);
    clearRows(10, 19, kWinLeft + 1, kWinRight - 1);
    answer = askVale();
    if (answer != "+") break;
    clearRows(21, 21, kWinLeft + 1, kWinRight - 1);
  }
  closeKindWindow();
  if (answer == "-") return false;
  values.M_TIPOTRAN = kind;
  showKind(store::A_TRANS[digit(kind) - 1]);
  return true;
}

bool F_REGCOOPE(Characteristics& values) {
  openKindWindow(" CARACTER DE COOPERATIVA ");
  std::string kind = values.M_TIPOTRAN;
  platform::Decimal rate = values.M_TIPOCOOP;
  std::string answer;
  bool tableOpen = false;
  for (;;) {
    console().write(9, 49, "Tipo  ");
    bool esc = runWindowField(
        9, 55, shell::Var("MTIPOTRAN", kind), "9",
        [&tableOpen] {
          openKindTable(store::A_COOPE, tableOpen);
          return true;
        },
        [&kind] { return shell::F_MENU(kind, "123"); });
    closeTable(tableOpen);
    if (!esc) {
      console().write(9, 57, store::A_COOPE[digit(kind) - 1]);
      clearRows(10, 19, kWinLeft + 1, kWinRight - 1);
      console().write(21, 49, " 20%, 25%, 30% ó 35%"_cp);
      console().write(12, 49, "Tipo de Gravamen ");
      console().write(13, 49, "Rdos.Cooperativos");
      // The rate is asked only once the class has passed, and Esc in either field abandons the
      // window.
      esc = runWindowField(13, 67, shell::Var("MTIPOCOOP", rate), "99", {}, [&rate] {
        if (rate == 20 || rate == 25 || rate == 30 || rate == 35) return true;
        shell::warningSignal();
        return false;
      });
    }
    if (esc) {
      answer = "-";
      break;
    }
    clearRows(21, 21, kWinLeft + 1, kWinRight - 1);
    answer = askVale();
    if (answer != "+") break;
    // Revising clears rows 10 to 21, removing the rate prompts and the message line before both
    // fields run again.
    clearRows(10, 21, kWinLeft + 1, kWinRight - 1);
  }
  closeKindWindow();
  if (answer == "-") return false;
  values.M_TIPOTRAN = kind;
  values.M_TIPOCOOP = rate;
  showKind(store::A_COOPE[digit(kind) - 1]);
  return true;
}

}  // namespace mx::taxentry
