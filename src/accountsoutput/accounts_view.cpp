/*
 * This file runs the accounts-view menu. It draws the page letters the company may see and reads a
 * one-key answer. The answer either toggles screen and printer output, starts a digital deposit,
 * or runs one page; on the printer, '0' runs every offered page in turn. drawMenu returns the
 * offered letters, and VISUACUE extends them with S and T to check the answer. runPageOf maps a
 * letter to its page function and pageTitle maps it to its heading. The printer mode lives in the
 * shared output state, so it is read again on each pass and set off on entry and on leaving.
 */
#include "accountsoutput/accounts_view.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "accountsoutput/accounts_pages.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/report_run.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {
using namespace platform::literals;

namespace {

constexpr int kAnswerCol = 19;

struct MenuLine {
  int row;
  std::string_view text;  // code page 850
  char letter;
  std::string_view section;  // the page is offered only when the company has this section
};

const std::vector<MenuLine>& menuLines() {
  static const std::vector<MenuLine> lines = {
      {6, "[1] Balance", '1', {}},
      {7, "[2] Pérdidas y Ganancias"_cp, '2', {}},
      {8, "[3] Estado de Cambios", '3', {}},
      {9, "[M] Páginas de la Memoria Anual"_cp, 'M', {}},
      {10, "[I] Informe de Gestión"_cp, 'I', "IG"},
      {11, "[C] Certificación de Junta"_cp, 'C', "CJ"},
      {12, "[R] Relación de Administradores"_cp, 'R', {}},
  };
  return lines;
}

// True when the company in work has at least one record in list `code` of the CARAC area.
bool hasSection(std::string_view code) {
  return !store::readList(store::areas()["CARAC"], store::runState().MNUMERO, code).empty();
}

// Draws the menu; the letters of the pages offered, in list order.
std::string drawMenu(bool printer) {
  platform::Console& con = platform::console();
  con.restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
  shell::F_CENTRA(3, 1, 78,
                  printer ? " 1.9.- CUENTAS VISUALIZAR POR IMPRESORA "
                          : " 1.9.- CUENTAS VISUALIZAR POR PANTALLA ");
  std::string pages;
  for (const MenuLine& l : menuLines()) {
    // Every entry's text is written, but only offered entries get the » mark and add their letter
    // to the result. For example, a company without IG and CJ gives "123MR".
    if (l.section.empty() || hasSection(l.section)) {
      con.write(l.row, 16, "»"_cp);
      pages += l.letter;
    }
    con.write(l.row, 17, l.text);
  }
  // S and T are neither marked nor returned; VISUACUE adds them to the valid answers itself.
  con.write(16, 17, "[S] Depósito Digital: Soporte"_cp);
  con.write(17, 17, "[T] Depósito Digital: Telemático"_cp);
  return pages;
}

// The one-character answer at column 19 of the message line: "+" and "-" answer at once,
// letters are taken in capitals, Enter leaves a blank.
char readAnswer() {
  platform::Console& con = platform::console();
  con.write(23, kAnswerCol, " ");
  con.setCursor(23, kAnswerCol);
  // Keys outside 32..255, other than Enter, are ignored and the loop waits for another. An
  // accepted character is echoed in the box before it is returned.
  for (;;) {
    const int k = con.readKey();
    if (k == platform::key::kEnter) return ' ';
    if (k >= 32 && k <= 255) {
      const char c = static_cast<char>(shell::upperCp850(static_cast<unsigned char>(k)));
      con.write(23, kAnswerCol, std::string(1, c));
      return c;
    }
  }
}

// The deposit kind the certificate is worded for: "1" medium, "2" telematic filing.
char askPresentation() {
  // The prompt is given the allowed answers "12", and the first character of MOPCION is taken as
  // the chosen kind.
  shell::messagePrompt("PRESENTACION  [ ]  [1] Soporte Digital / [2] Telemática"_cp, kAnswerCol,
                       "12");
  return shell::shellState().MOPCION.front();
}

// A letter with no page, such as S or T, runs nothing and counts as not stopped.
bool runPageOf(char letter, char depositKind) {
  switch (letter) {
    case '1':
      return VISCU1();
    case '2':
      return VISCU2();
    case '3':
      return equityPage();
    case 'M':
      return F_VISCUM1();
    case 'I':
      return VISCUI();
    case 'C':
      return VISCUC(depositKind);
    case 'R':
      return VISCUR();
    default:
      return true;
  }
}

// '0' names the all-pages run. Letters 1 to 3 fall to the default, so '2' gives "PAGINA 2".
std::string pageTitle(char letter) {
  switch (letter) {
    case '0':
      return "TODAS LAS PAGINAS";
    case 'M':
      return "MEMORIA ANUAL";
    case 'I':
      return "INFORME DE GESTION";
    case 'C':
      return "CERTIFICADO DE JUNTA";
    case 'R':
      return "RELACION DE ADMINISTRADORES";
    default:
      return "PAGINA " + std::string(1, letter);
  }
}

}  // namespace

void VISUACUE(const DepositWriter& writeDeposit) {
  shell::setPrinterMode(false);
  platform::Console& con = platform::console();
  char depositKind = ' ';
  for (;;) {
    // This is read again on each pass because '+' toggles the mode and then continues the loop.
    const bool printer = shell::outputState().printerMode;
    const std::string pages = drawMenu(printer);
    const std::string valid = pages + "ST";
    shell::clearMessageLine();
    shell::writeMessage(printer ? "¿ PAGINA ?    [ ]  [-] Salir / [+] Por Pantalla / [0] Todas "
                                  "con\"»\""_cp
                                : "¿ PAGINA ?    [ ]  [-] Salir / [+] Por Impresora"_cp);
    const char letter = readAnswer();
    if (letter == '-') break;
    if (letter == '+') {
      shell::setPrinterMode(!printer);
      continue;
    }
    // '0' is accepted only in printer mode. On screen it gets the warning like any letter that is
    // not offered.
    if (valid.find(letter) == std::string::npos && !(printer && letter == '0')) {
      shell::warningSignal();
      continue;
    }
    // A deposit ends the view. Output goes back to the screen, DEPOSDIG runs with '1' for S and
    // '2' for T, and the loop is left.
    if (letter == 'S' || letter == 'T') {
      shell::setPrinterMode(false);
      DEPOSDIG(letter == 'S' ? '1' : '2', writeDeposit);
      break;
    }
    // The certificate's wording depends on the deposit kind, so the kind is asked before a C page
    // or an all-pages run. It stays set for later passes.
    if (letter == 'C' || letter == '0') depositKind = askPresentation();
    if (printer && !shell::printerReadyCheck()) continue;
    const std::string title = pageTitle(letter);
    shell::clearMessageLine();
    // On screen a single page runs in the cleared rows 3 to 21. Its result is not used, and the
    // menu is drawn again either way.
    if (!printer) {
      con.fill(3, 1, 21, 78, ' ');
      shell::writeMessage("VISUALIZANDO " + title + "  / [Fin] FINALIZA");
      shell::startScreenPage();
      runPageOf(letter, depositKind);
      continue;
    }
    shell::writeMessage("IMPRIMIENDO " + title);
    // If the printed run cannot start, the loop returns to the menu without printing anything.
    if (!shell::startPrintedRun(shell::kViewFile)) continue;
    // With '0' every offered letter is printed under its own "PAGINA x" header, with a separator
    // before each page but the first. For example, "12C" gives three pages and two separators. The
    // page results are ignored, so one stopped page does not stop the run.
    const std::string run = letter == '0' ? pages : std::string(1, letter);
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (i > 0) shell::printPageSeparator();
      shell::printPageHeader(
          shell::pageHeaderLine(letter == '0' ? "PAGINA " + std::string(1, run[i]) : title));
      runPageOf(run[i], depositKind);
    }
    shell::endPrintedRun();
  }
  shell::setPrinterMode(false);
}

}  // namespace mx::accountsoutput
