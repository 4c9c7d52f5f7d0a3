/*
 * Draws a framed search box, asks for the start of a company name and lists matching companies
 * page by page. The company table's position is shared across pages, so each page resumes where
 * the previous one stopped. Leaving with Esc closes the box; otherwise the box stays open with its
 * results for the caller to close.
 */
#include "register/company_search.h"

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::reg {
namespace key = platform::key;
using namespace platform::literals;

namespace {
constexpr int kTop = 8, kLeft = 35, kBottom = 22, kRight = 79;
// A page fills rows 15 to 19, and row 21 holds the continue prompt, which is blanked at the end.
constexpr int kFirstRow = 15, kLastRow = 21, kPageSize = 5;
constexpr int kNameWidth = 35;

void clearRows(int from, int to) {
  platform::console().fill(from, kLeft + 1, to, kRight - 1, ' ');
}

// The beginning of a name, trailing blanks removed; nothing when the user left with Esc.
std::optional<std::string> askPrefix() {
  shell::ShellState& s = shell::shellState();
  std::string prefix(kNameWidth, ' ');
  // This is reset before the form, so the check below sees only a key pressed during this form.
  s.M_ULTIMA_T = 0;
  shell::installKey(key::kEsc, shell::F_SETVALID);
  shell::F_GET(13, 43, shell::Var("MBUSCAR", prefix), std::string(kNameWidth, '!'));
  shell::runForm();
  shell::removeKey(key::kEsc);
  if (s.M_ULTIMA_T == key::kEsc) return std::nullopt;
  // An all-blank answer becomes empty; every name starts with the empty prefix, so every company
  // is listed.
  prefix.erase(prefix.find_last_not_of(' ') + 1);
  return prefix;
}

// "¿ CONTINUAR ?" after a full page: true for " " (next page), false for "-".
bool askContinue() {
  shell::warningSignal();
  platform::console().write(kLastRow, 43, "¿ CONTINUAR ? [ ]  [-] Salir"_cp);
  std::string answer = " ";
  const shell::ConfirmOff confirmOff;
  shell::F_GET(kLastRow, 58, shell::Var("MCONTINUA", answer), "#", {},
               [&answer] { return shell::F_MENU(answer, " -"); });
  shell::runForm();
  return answer == " ";
}

// Writes up to a page of the companies from the table's position on whose names begin with
// the prefix; returns how many were written.
int listPage(platform::Table& empre, const std::string& prefix) {
  auto& con = platform::console();
  int shown = 0;
  while (shown < kPageSize && !empre.eof()) {
    const std::string name = empre.getText("NOMBRE");
    // Non-matching names are skipped without being counted, so filling one page may read many
    // records.
    if (name.starts_with(prefix)) {
      const int row = kFirstRow + shown++;
      con.write(row, 37, shell::formatNumber(empre.getDecimal("NUMERO"), "9999"));
      con.write(row, 43, name);
    }
    empre.skip(1);
  }
  return shown;
}
}  // namespace

bool F_LOCA(std::string_view kind) {
  auto& con = platform::console();
  shell::F_ABRECUAD(kTop, kLeft, kBottom, kRight, " LOCALIZACION DE " + std::string(kind) + " ");
  shell::warningSignal();
  con.write(11, 43, "PRIMEROS DIGITOS A BUSCAR");
  con.write(12, 36, "Número Nombre "_cp);

  const std::optional<std::string> prefix = askPrefix();
  if (!prefix) {
    shell::F_CIERCUAD();
    return true;
  }
  platform::Table& empre = *store::areas().slot(store::kSlotEmpre);
  empre.goTop();
  for (;;) {
    const int shown = listPage(empre, *prefix);
    // A page after a full one can also find nothing; the old rows are then cleared and the
    // not-found message shown.
    if (shown == 0) {
      clearRows(kFirstRow, kLastRow);
      con.write(kFirstRow, 43, std::string("¡ NO HAY "_cp) + std::string(kind) + " !");
      break;
    }
    // A short page means the table ran out, so rows still showing the previous page below it are
    // blanked.
    if (shown < kPageSize) {
      clearRows(kFirstRow + shown, kLastRow);
      break;
    }
    if (!askContinue()) break;
  }
  clearRows(kLastRow, kLastRow);
  return true;
}

}  // namespace mx::reg
