/*
 * Runs the tax-return view menu. Each pass redraws the saved menu screen, marks with » and
 * collects the pages whose test on the working set holds, then reads a two-character code and
 * dispatches it. One-digit codes carry a trailing blank, so the menu codes, readPage's result and
 * pageWriter's keys must keep that form to match. On screen one page writer runs; on the printer
 * the chosen page, or with 00 every offered page that has a writer, goes into one printed run with
 * a header for each page. The printer mode is shared state, set off on entry and again on leaving.
 */
#include "taxoutput/view_menu.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/not_available.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "shell/report_run.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/working_set.h"
#include "taxoutput/submission_screen.h"
#include "taxoutput/view_pages.h"
#include "taxoutput/view_rows.h"

namespace mx::taxoutput {
using namespace platform::literals;

namespace {

// Every line is drawn; only an offered one gets the » marker and can be chosen.
struct MenuLine {
  int row;
  std::string_view text;  // code page 850
  std::string_view code;
  bool (*offered)();  // nullptr: always in the list of all pages
};

bool deductionFlag(int n) {
  // Flags are numbered from 1, so flag 1 reads element 0 of M_REGDEDU.
  return store::workingSet().M_REGDEDU[static_cast<std::size_t>(n - 1)] == "+";
}

const std::vector<MenuLine>& menuLines() {
  static const std::vector<MenuLine> lines = {
      {5, "[1 ] Carátula Declaración"_cp, "1 ", nullptr},
      {6, "[2 ] Administr., Participaciones", "2 ", nullptr},
      {7, "[3 ] Balance                    (Pág. 3, 4, 5 y 6)"_cp, "3 ", nullptr},
      {8, "[7 ] Pérdidas y Ganancias       (Pág. 7, 8 y 19)"_cp, "7 ", nullptr},
      {9, "[10] Estado de Cambios          (Pág. 10 y 11)"_cp, "10", nullptr},
      {10, "[12] Liquidación                (Pág. 12, 13 y 14)"_cp, "12", nullptr},
      {11, "[15] Compensaciones/Deducciones  (I)", "15",
       [] { return deductionFlag(1) || deductionFlag(2); }},
      {12, "[16] Compensaciones/Deducciones  (II)", "16", [] { return deductionFlag(3); }},
      {13, "[17] Compensaciones/Deducciones  (III)", "17",
       [] { return deductionFlag(4) || deductionFlag(5) || deductionFlag(6); }},
      {14, "[21] Grupos", "21", [] { return store::workingSet().M_REGGRUPO == "+"; }},
      {15, "[22] Reser.Canarias/Cooperativas", "22",
       [] {
         const store::WorkingSet& ws = store::workingSet();
         return ws.M_REGTRIBU == "4" || ws.M_RESERCAN == "+";
       }},
      {16, "[23] Fusiones, Escisiones, Canjes", "23",
       [] { return store::workingSet().M_REGFUSIO == "+"; }},
      {17, "[24] Agrup.Inter.Econ./UTE", "24",
       [] { return store::workingSet().M_REGTRIBU == "3"; }},
      {18, "[26] Tributación Conjunta"_cp, "26",
       [] { return store::workingSet().M_REGCONJU == "+"; }},
  };
  return lines;
}

// The page writers built so far; the other pages of the list say that they are not there yet.
bool (*pageWriter(std::string_view code))() {
  if (code == "1 ") return VISSO1;
  if (code == "2 ") return VISSO2;
  if (code == "3 ") return VISSO3;
  if (code == "7 ") return VISSO7;
  if (code == "10") return VISSO10;
  if (code == "12") return VISSO12;
  if (code == "15") return VISSO15;
  if (code == "16") return VISSO16;
  if (code == "17") return VISSO17;
  if (code == "21") return VISSO21;
  if (code == "22") return VISSO22;
  if (code == "23") return VISSO23;
  if (code == "24") return VISSO24;
  if (code == "26") return VISSO26;
  return nullptr;
}

// Draws the menu; the codes of the pages offered, in list order.
std::vector<std::string> drawMenu(bool printer) {
  platform::Console& con = platform::console();
  con.restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
  shell::F_CENTRA(3, 1, 78,
                  printer ? " 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA "
                          : " 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ");
  std::vector<std::string> pages;
  for (const MenuLine& l : menuLines()) {
    // A line with no test is always offered; the returned codes keep menu order, which is the
    // order 00 prints in.
    const bool listed = !l.offered || l.offered();
    if (listed) {
      con.write(l.row, 16, "»"_cp);
      pages.emplace_back(l.code);
    }
    // The text is written for every line, offered or not, so the layout of the menu never shifts.
    con.write(l.row, 17, l.text);
  }
  // P and E are not in the returned list; VISUASOC handles them before it checks the list.
  con.write(20, 17, "[P ] Preparación Fichero Internet"_cp);
  con.write(21, 17, "[E ]      \"         \"       \"     con Estado de Cambios");
  return pages;
}

// The two-character page field at column 18 of the message line: "+" and "-" fill it and end
// it at once; letters are taken in capitals; Enter ends it.
std::string readPage() {
  platform::Console& con = platform::console();
  std::string value = "  ";
  std::size_t pos = 0;
  for (;;) {
    con.write(23, 18, value);
    con.setCursor(23, 18 + static_cast<int>(pos));
    const int k = con.readKey();
    // This is checked before the printable range, so + and - end the field even as a second key: 1
    // then - returns "- ", not "1-".
    if (k == '+' || k == '-') return std::string(1, static_cast<char>(k)) + ' ';
    // 7 then Enter gives "7 ", which matches menu code "7 "; Enter alone gives two blanks, which
    // match no page and draw a warning.
    if (k == platform::key::kEnter) return value;
    if ((k == platform::key::kBackspace || k == platform::key::kLeft) && pos > 0) {
      value[--pos] = ' ';
      continue;
    }
    // Keys above 255 are ignored; once two characters are in, the field ends without Enter, so 1
    // then 2 gives "12".
    if (k >= 32 && k <= 255 && pos < 2) {
      value[pos++] = static_cast<char>(shell::upperCp850(static_cast<unsigned char>(k)));
      if (pos == 2) {
        con.write(23, 18, value);
        return value;
      }
    }
  }
}

}  // namespace

void VISUASOC() {
  shell::setPrinterMode(false);
  platform::Console& con = platform::console();
  for (;;) {
    // Read again on each pass because the + choice flips the mode and loops back here.
    const bool printer = shell::outputState().printerMode;
    const std::vector<std::string> pages = drawMenu(printer);
    shell::clearMessageLine();
    shell::writeMessage(
        printer ? "¿ PAGINA ?   [  ]  [- ] Salir / [+ ] Por Pantalla / [00] Todas con »"_cp
                : "¿ PAGINA ?   [  ]  [- ] Salir / [+ ] Por Impresora"_cp);
    const std::string code = readPage();
    if (code == "- ") break;
    if (code == "+ ") {
      shell::setPrinterMode(!printer);
      continue;
    }
    if (code == "P " || code == "E ") {
      INTDIREC(code);
      break;
    }
    // 00 counts only on the printer; on the screen it draws the warning.
    const bool known =
        std::find(pages.begin(), pages.end(), code) != pages.end() || (printer && code == "00");
    if (!known) {
      shell::warningSignal();
      continue;
    }
    // 00 is let through here; its pages are filtered by writer further down.
    if (code != "00" && !pageWriter(code)) {
      shell::optionNotAvailable();
      continue;
    }
    if (printer && !shell::printerReadyCheck()) continue;
    const std::string title = code == "00" ? "TODAS LAS PAGINAS" : "PAGINA " + code;
    // Held for the rest of this pass, so it lives across the page writers' calls.
    const view::SectionsOfTheRun sections;
    shell::clearMessageLine();
    if (!printer) {
      con.fill(3, 1, 21, 78, ' ');
      shell::writeMessage("VISUALIZANDO " + title + "  / [Fin] FINALIZA");
      shell::startScreenPage();
      // Code is never 00 here, since 00 is known only in printer mode, and the check above
      // guarantees a writer; the writer's result is not used.
      pageWriter(code)();
      continue;
    }
    shell::writeMessage("IMPRIMIENDO " + title);
    // If the run cannot start, nothing is printed and the menu is drawn again.
    if (!shell::startPrintedRun(shell::kViewFile)) continue;
    std::vector<std::string> run;
    // For 00 every offered page with a writer is kept, in menu order; a single code was already
    // checked to have one.
    for (const std::string& p : code == "00" ? pages : std::vector<std::string>{code})
      if (pageWriter(p)) run.push_back(p);
    for (std::size_t i = 0; i < run.size(); ++i) {
      // The separator goes only between pages, never before the first.
      if (i > 0) shell::printPageSeparator();
      shell::printPageHeader(shell::pageHeaderLine(code == "00" ? "PAGINA " + run[i] : title));
      pageWriter(run[i])();
    }
    shell::endPrintedRun();
  }
  // Every way out of the loop leaves screen mode set.
  shell::setPrinterMode(false);
}

}  // namespace mx::taxoutput
