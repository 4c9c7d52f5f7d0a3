/*
 * Runs the digital deposit screen for the company in work. `DEPOSDIG` draws a notice about the
 * folder D2_2019/NNN of the Registry's program and the print state, then asks whether to go on.
 * When the user goes on, DEPOSITO.XML is written through the given writer, but only if that file
 * already exists in the company's deposit folder. The notes and the board certificate are then
 * written as printed runs into their text files in the working folder. Each failure is shown on
 * the message line and waits for a key. The closing question marks the declaration's CUENTA and
 * MEMORIA states as printed or pending.
 */
#include "accountsoutput/digital_deposit.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/text_page.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/table.h"
#include "shell/colors.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/output_state.h"
#include "shell/prompts.h"
#include "shell/report_run.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::accountsoutput {

namespace fs = std::filesystem;
using namespace platform::literals;

namespace {

// The notice's text starts at column 3.
constexpr int kNoticeCol = 3;

// Three digits, zero-padded: 7 gives "007". Numbers above 999 keep all their digits, and 12 bytes
// hold any int.
std::string number3(int company) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%03d", company);
  return buf;
}

// The saved menu screen is restored first, so the notice is drawn on a clean frame. A `kind` of
// '1' gives the title for a medium; any other value gives the telematic one.
void drawNotice(char kind, const std::string& nnn) {
  platform::Console& con = platform::console();
  con.restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
  shell::F_CENTRA(3, 1, 78,
                  kind == '1' ? " 1.9.S.- DEPOSITO DIGITAL: SOPORTE "
                              : " 1.9.T.- DEPOSITO DIGITAL: TELEMATICO ");
  // The title colour is set back to normal after each line so that later writes are not
  // highlighted.
  const auto highlighted = [&con](int row, const std::string& text) {
    shell::useTitleColor();
    con.write(row, kNoticeCol, text);
    shell::useNormalColor();
  };
  highlighted(7, std::string("¡ ATENCION ! Se pasará a la carpeta \\D2_2019\\"_cp) + nnn);
  highlighted(8, "             el fichero conteniendo los datos DEPOSITO.XML");
  const std::string rows[] = {
      std::string("             Con anterioridad, deberá haber creado con el programa"_cp),
      std::string("             del Registro Mercantil, Depósito Digital D2_2019, un"_cp),
      std::string("             nuevo Depósito en el Directorio de tabajo \\D2_2019,"_cp),
      std::string("             del disco duro donde esté instalado Meridax-19, al"_cp),
      std::string("             que habrá denominado con el número de la empresa "_cp) + nnn,
      std::string(),
      std::string("             La Memoria, se guardará en \\VUZE19\\MEMORIAS con el"_cp),
      "             MEM19" + nnn + std::string(".TXT y podrá ser adjuntada como Documento"_cp),
      std::string("             desde citado programa, pudiendo modificar o completar"),
      std::string("             aquellos datos o texto que estime conveniente."),
      std::string("             Al finalizar la grabación podrá imprimir la "_cp),
      std::string("             Certificación de la Junta de Aprobación Cuentas."_cp),
  };
  // The twelve plain lines fill rows 9 to 20, between the highlighted rows 8 and 21.
  int row = 9;
  for (const std::string& text : rows) con.write(row++, kNoticeCol, text);
  highlighted(
      21, std::string("¡IMPORTANTE! asegúrese de tener creado el Depósito \\D2_2019\\"_cp) + nnn);
}

void drawStatus() {
  platform::Console& con = platform::console();
  platform::Table& empre = companyRecord();
  // The accounts count as printed only when both CUENTA and MEMORIA start with "+".
  const bool printed =
      empre.getText("CUENTA").starts_with('+') && empre.getText("MEMORIA").starts_with('+');
  con.write(5, 43, "ESTADO DE IMPRESION : ");
  // Both words are nine characters wide, so either one fully overwrites the other.
  con.write(5, 65, printed ? "IMPRESA  " : "PENDIENTE");
}

// A failure on the message line, and a key.
void tell(std::string_view message) {
  // The signal sounds and the message line is cleared before writing; the key read only waits for
  // the user.
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(message);
  platform::console().readKey();
}

// The folder of a document, made when it is missing (a document without its folder would be
// lost); false after telling the user when it cannot be made.
bool documentFolder(const fs::path& document) {
  const fs::path folder = document.parent_path();
  std::error_code ec;
  // Only the last folder level is created, so a missing parent makes this fail and the user is
  // told.
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directory(folder, ec);
  // Both the error code and a fresh check must pass; either one failing counts as not made.
  if (ec || !fs::is_directory(folder)) {
    tell(std::string("¡ NO SE PUEDE CREAR LA CARPETA "_cp) + folder.filename().string() +
         " ! Pulse una tecla");
    return false;
  }
  return true;
}

// One document: the page written in print mode into its file, which then opens in the viewer.
// False when the file could not be written (the user has been told).
template <typename Page>
bool writeDocument(const fs::path& document, Page page) {
  if (!documentFolder(document)) return false;
  // Printer mode is switched off again on every way out, including when the run cannot start.
  shell::setPrinterMode(true);
  if (!shell::startDocumentRun(document)) {
    shell::setPrinterMode(false);
    return false;
  }
  page();
  // The result is whether the run's file was written.
  const bool written = shell::endPrintedRun(false);
  shell::setPrinterMode(false);
  return written;
}

// The document's path in the working folder: each folder and the file found in any case.
fs::path inWorkFolder(const fs::path& relative) {
  // The folder is looked up in any letter case under the current folder, then the file inside that
  // folder.
  const fs::path folder = platform::findNoCase(".", relative.parent_path().string());
  return platform::findNoCase(folder, relative.filename().string());
}

// The deposit's files; false when something was not written (the user has been told).
bool writeFiles(char kind, const DepositWriter& writeDeposit) {
  const int company = store::runState().MNUMERO;
  const fs::path xml =
      platform::findNoCase(depositFolder(fs::current_path(), company), "DEPOSITO.XML");
  std::error_code ec;
  // DEPOSITO.XML must already exist, having been created with the Registry's program; otherwise
  // nothing at all is written.
  if (!fs::is_regular_file(xml, ec)) {
    tell("¡ NO ESTA CREADO EL DEPOSITO EN LA CARPETA \\D2_2019 !"_cp);
    return false;
  }
  shell::clearMessageLine();
  shell::writeMessage("GRABANDO DEPOSITO.XML");
  std::string failure;
  if (!writeDeposit(xml, failure)) {
    // The writer's own reason is appended to the message.
    tell(std::string("¡ NO SE HA PODIDO GRABAR DEPOSITO.XML ! "_cp) + failure);
    return false;
  }
  // `&&` writes the certificate only when the notes were written; `kind` selects the certificate's
  // variant.
  return writeDocument(inWorkFolder(notesDocument(company)), [] { return F_VISCUM1(); }) &&
         writeDocument(inWorkFolder(certificateDocument(company)), [kind] { return VISCUC(kind); });
}

void markAccounts() {
  const std::string text("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"_cp);
  // The question is padded with blanks up to column 53, so the "[ ]" box starts there and the
  // answer goes at column 54.
  const std::string prompt =
      text + std::string(static_cast<std::size_t>(53 - shell::kMessageCol) - text.size(), ' ') +
      std::string("[ ] [+] Sí / [-] No"_cp);
  shell::messagePrompt(prompt, 54, "+-");
  // "+" gives "+ " and any other answer gives "- "; `drawStatus` reads these states by their first
  // character.
  const std::string state = shell::shellState().MOPCION == "+" ? "+ " : "- ";
  platform::Table& empre = store::areas()["EMPRE"];
  const int company = store::runState().MNUMERO;
  store::setCompanyState(empre, company, "CUENTA", state);
  store::setCompanyState(empre, company, "MEMORIA", state);
  // The record locks go; the company's reservation stays, as the user goes on in its
  // declaration: leaving the declaration menu lets it go.
  store::areas().unlockAll();
  // Clears row 5, which removes the print state written by `drawStatus`.
  platform::console().fill(5, 1, 5, 78, ' ');
}

}  // namespace

fs::path depositFolder(const fs::path& workFolder, int company) {
  // A trailing separator leaves an empty filename, so the parent is taken to reach the working
  // folder itself. For example, C:\VUZE19 and company 7 give C:\D2_2019\007.
  fs::path folder = fs::absolute(workFolder).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  return platform::findNoCase(platform::findNoCase(folder.parent_path(), "D2_2019"),
                              number3(company));
}

fs::path notesDocument(int company) {
  // Company 7 gives "MEMORIAS/MEM19007.TXT".
  return fs::path("MEMORIAS") / ("MEM19" + number3(company) + ".TXT");
}

fs::path certificateDocument(int company) {
  return fs::path("CERTIFIC") / ("CER19" + number3(company) + ".TXT");
}

void DEPOSDIG(char kind, const DepositWriter& writeDeposit) {
  const std::string nnn = number3(store::runState().MNUMERO);
  drawNotice(kind, nnn);
  drawStatus();
  // A blank answer goes on, and "-" does not. When the user declines, nothing is written, but the
  // marking question is still asked. When writing fails, the function returns before that
  // question.
  const bool go = shell::messagePrompt("¿ CONTINUAR ?  [ ]  [-] No"_cp, 20, " -");
  if (go && !writeFiles(kind, writeDeposit)) return;
  markAccounts();
}

}  // namespace mx::accountsoutput
