// The position code of an I4 entry: the table of positions shown while the code is typed,
// and the position window that shows, and on request edits, the detail line of the entry.
#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "taxentry/list_run.h"

namespace mx::taxentry {
namespace key = platform::key;
using platform::console;
using namespace platform::literals;

namespace {

constexpr int kValueCol = 59;

// The detail values as the window edits them.
struct DetailCopy {
  platform::Date date;
  std::string duration, notary, domicile, province;
};

DetailCopy copyOf(const PositionDetail& d) {
  return {shell::parseDate(d.date).value_or(platform::Date()), d.duration, d.notary, d.domicile,
          d.province};
}

PositionDetail detailOf(const DetailCopy& c) {
  return {c.date.empty() ? std::string(8, ' ') : shell::formatDate(c.date), c.duration, c.notary,
          c.province, c.domicile};
}

void addDetailFields(DetailCopy& c) {
  shell::F_GET(12, kValueCol, shell::Var("MFECHA_C", c.date));
  shell::F_GET(13, kValueCol, shell::Var("MDURAC_C", c.duration), "!!");
  shell::F_GET(14, kValueCol, shell::Var("MNOTAR_C", c.notary), "@!");
  shell::F_GET(15, kValueCol, shell::Var("MDOMIC_C", c.domicile), "@!");
  shell::F_GET(16, kValueCol, shell::Var("MPROVI_C", c.province), "##");
}

// Esc inside the window only ends the window's own form: it must not abandon the list.
void escEndsForm(const std::string&) {
  shell::shellState().M_ULTIMA_T = key::kEsc;
  shell::killForm();
}

// "¿VALE?" on the window's message line; " ", "+" or "-", or "-" for Esc.
std::string vale() {
  console().write(21, 50, "¿VALE?  [ ] [+] Rev./[-] No"_cp);
  std::string answer = " ";
  const shell::ConfirmOff confirmOff;
  shell::shellState().M_ULTIMA_T = 0;
  shell::F_GET(21, 59, shell::Var("MVALE", answer), "#", {},
               [&answer] { return shell::F_MENU(answer, " +-"); });
  shell::runForm();
  return shell::shellState().M_ULTIMA_T == key::kEsc ? "-" : answer;
}

void positionWindow(ListEntry& entry, char code) {
  shell::F_ABRECUAD(7, 48, 22, 79, " DATOS DEL CARGO ");
  auto& con = console();
  con.write(11, 49, "Cargo   :");
  con.write(11, kValueCol, positionName(code));
  con.write(12, 49, "Fecha    ");
  con.write(13, 49, "Duración "_cp);
  con.write(14, 49, "Notaría  "_cp);
  con.write(15, 49, "Domicilio");
  con.write(16, 49, "Provincia");

  shell::installKey(key::kEsc, escEndsForm);
  DetailCopy copy = copyOf(readDetail(entry.detail));
  bool edited = false;
  std::string answer;
  for (;;) {
    addDetailFields(copy);
    shell::discardForm();
    answer = vale();
    if (answer != "+") break;
    addDetailFields(copy);
    shell::shellState().M_ULTIMA_T = 0;
    shell::runForm();
    if (shell::shellState().M_ULTIMA_T == key::kEsc) {
      answer = "-";
      break;
    }
    edited = true;
  }
  if (answer == " " && edited) entry.detail = writeDetail(detailOf(copy), entry.detail);
  shell::shellState().M_ULTIMA_T = 0;
  shell::installKey(key::kEsc, shell::F_ESCAPE);
  shell::F_CIERCUAD();
}

}  // namespace

bool F_WHECARGO(ListRun& run) {
  shell::clearMessageLine();
  shell::writeMessage("Cargo s/ Tabla");
  disarmRowKeys();
  shell::F_ABRECUAD(5, 62, 22, 79, " TABLA DE CARGOS ");
  run.tableOpen = true;
  for (std::size_t i = 0; i < kPositionCodes.size(); ++i) {
    // "1".."9" and "0" on rows 8 to 17, the blank code on row 18, "R" on row 19.
    const int row = 8 + static_cast<int>(i);
    console().write(row, 63, std::string(1, kPositionCodes[i]));
    console().write(row, 65, positionName(kPositionCodes[i]));
  }
  return true;
}

bool F_VALCARGO(ListRun& run, ListEntry& entry, const std::string& code) {
  if (code.size() != 1 || kPositionCodes.find(code[0]) == std::string_view::npos) {
    shell::warningSignal();
    return false;
  }
  shell::F_CIERCUAD();
  run.tableOpen = false;
  positionWindow(entry, code[0]);
  return true;
}

}  // namespace mx::taxentry
