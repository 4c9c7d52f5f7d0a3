/*
 * ENTRALIS takes the listing kind from the first character of MOPCION and asks for the
 * company-number limits. It keeps asking until the limits are in order and the user confirms them.
 * It then collects the matching companies and sends them to a printed run. The kind table gives
 * the title and the word used in the "no declarations" message. askLimits shows the company named
 * at each limit through describeLimit, a lookup in EMPRE. print wraps writeListing between the
 * start and end of the printed run and turns printer mode on and off around it.
 */
#include "utilities/listings.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/output_state.h"
#include "shell/prompts.h"
#include "shell/report_run.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::util {
using namespace platform::literals;

namespace {

// One listing kind: its menu character, its centred title and its state word.
struct Kind {
  char kind;
  std::string_view title;
  std::string_view word;  // what "¡ NO HAY DECLARACIONES ... !" names
};

// Searched by the first character of MOPCION; a character not listed makes ENTRALIS return before
// drawing anything.
constexpr Kind kKinds[] = {
    {'1', " 2.1.- LISTADO DE DECLARACIONES INACABADAS ", "INACABADAS"},
    {'2', " 2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR ", "PENDIENTES DE IMPRIMIR"},
    {'3', " 2.3.- LISTADO DE DECLARACIONES IMPRESAS ", "IMPRESAS"},
    {'4', " 2.4.- LISTADO TOTAL DE DECLARANTES ", ""},
};

// The starting limits, and the numbers describeLimit shows as the initial and final company
// instead of looking them up.
constexpr int kFirstCompany = 0;
constexpr int kLastCompany = 999;

// The name of company `number`, or nothing when it has no record.
std::optional<std::string> companyName(int number) {
  platform::Table& empre = store::areas()["EMPRE"];
  // The company table is indexed on the company number, a numeric key (not an amount).
  if (!empre.seek(static_cast<double>(number))) return std::nullopt;
  return empre.getText("NOMBRE");
}

// Row `row` from column 35 cleared, then the limit's description.
void describeLimit(int row, int number, int edge, std::string_view atEdge,
                   std::string_view otherwise) {
  platform::Console& con = platform::console();
  con.fill(row, 35, row, 78, ' ');
  // Example: number 0 against edge 0 shows the initial-company text; number 12 with a record shows
  // its name; number 12 without one shows the fallback text.
  if (number == edge) {
    con.write(row, 35, atEdge);
  } else if (const auto name = companyName(number)) {
    con.write(row, 35, *name);
  } else {
    con.write(row, 35, otherwise);
  }
}

// The two limits, asked until the lower one is not above the upper one.
void askLimits(int& from, int& to) {
  platform::Console& con = platform::console();
  // Each pass asks both limits again, starting from the values of the last pass, until from is not
  // above to.
  for (;;) {
    con.write(8, 10, "Desde la Empresa : ");
    shell::F_GET(8, 30, shell::Var("MDESDE", from), "999");
    shell::runForm();
    describeLimit(8, from, kFirstCompany, "DESDE LA EMPRESA INICIAL", "LIMITE INFERIOR");
    con.write(9, 10, "Hasta \"     \"    : ");
    shell::F_GET(9, 30, shell::Var("MHASTA", to), "999");
    shell::runForm();
    // The upper limit's description is only cleared here; it is written after the loop, once the
    // limits are in order.
    con.fill(9, 35, 9, 78, ' ');
    if (from <= to) break;
    shell::warningSignal();
    con.write(10, 10, "¡ LIMITES NO VALIDOS !"_cp);
  }
  // Clears the "limits not valid" line left by a rejected pass.
  con.fill(10, 1, 10, 78, ' ');
  describeLimit(9, to, kLastCompany, "HASTA LA EMPRESA FINAL", "LIMITE SUPERIOR");
}

// Warns, shows `message` and waits for a key before returning.
void tell(std::string_view message) {
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(message);
  platform::console().readKey();
}

// The printed run of the listing: its lines, the closing line, the end of the run.
void print(const Kind& kind, const std::vector<ListedCompany>& entries) {
  // When the run cannot start, nothing is printed and printer mode is left as it was.
  if (!shell::startPrintedRun(shell::kListingFile)) return;
  shell::setPrinterMode(true);
  writeListing(kind.title, kind.kind, entries);
  shell::OutputState& out = shell::outputState();
  const bool printer = out.route == shell::OutputRoute::Printer;
  // A separator goes out only on the printer, and only when the current page already holds output.
  if (printer && (out.grid.line() != 0 || out.grid.column() != 0)) shell::printPageSeparator();
  shell::endPrintedRun(false);
  shell::setPrinterMode(false);
}

}  // namespace

void ENTRALIS() {
  shell::ShellState& s = shell::shellState();
  // An empty MOPCION becomes a blank, which matches no kind.
  const char kindCode = s.MOPCION.empty() ? ' ' : s.MOPCION.front();
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (k.kind == kindCode) kind = &k;
  if (!kind) return;

  shell::setPrinterMode(false);
  shell::F_CENTRA(3, 1, 78, kind->title);
  s.MMENSAJE.clear();
  shell::clearMessageLine();
  // EMPRE is made current before askLimits, because describeLimit looks the limit names up there.
  store::areas().select(store::kSlotEmpre);
  int from = kFirstCompany;
  int to = kLastCompany;
  for (;;) {
    askLimits(from, to);
    const shell::ConfirmOff confirmOff;
    // A false prompt result ends the option. Otherwise a blank in MOPCION confirms, and any other
    // answer asks the limits again.
    if (!shell::messagePrompt(
            "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"_cp, 19, " +-"))
      return;
    if (s.MOPCION == " ") break;
  }
  // Example: kind '2' gives the message "¡ NO HAY DECLARACIONES PENDIENTES DE IMPRIMIR ! ".
  s.MMENSAJE = std::string(kind->word);

  const std::vector<ListedCompany> entries = selectCompanies(kind->kind, from, to);
  if (entries.empty()) {
    tell(std::string("¡ NO HAY DECLARACIONES "_cp) + s.MMENSAJE + " ! ");
    return;
  }
  // A failed check returns with nothing printed.
  if (!shell::printerReadyCheck("¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"_cp))
    return;
  shell::clearMessageLine();
  print(*kind, entries);
}

}  // namespace mx::util
