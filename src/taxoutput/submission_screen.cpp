/*
 * Draws the screen for preparing the submission file, optionally writes the file, and then records
 * in the company's ESTADO field whether the return is marked as filed. The steps run in a fixed
 * order: the screen and the write question, then the file, then the marking question. The marking
 * question is skipped only when writing fails.
 */
#include "taxoutput/submission_screen.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "shell/company_line.h"
#include "shell/frames.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/work_areas.h"

namespace mx::taxoutput {
using namespace platform::literals;

namespace {

void drawScreen(std::string_view choice) {
  platform::Console& con = platform::console();
  // Restores the saved menu screen before drawing, so text left by an earlier option does not show
  // through.
  con.restore(store::runState().MPANTAMENU);
  shell::drawCompanyLine();
  shell::F_CENTRA(3, 1, 78,
                  choice == "E " ? " 1.7.E.- PREPARAR FICHERO INTERNET : I. SOCIEDADES+EC "
                                 : " 1.7.P.- PREPARAR FICHERO INTERNET : I. SOCIEDADES ");
  char number[8];
  // Uses the same three-digit padding as submissionName, so the name shown matches the file for
  // companies up to 999.
  std::snprintf(number, sizeof number, "%03d", store::runState().MNUMERO);
  con.write(6, 10, "Con esta opción se prepara el fichero para Internet"_cp);
  con.write(7, 10, "del Impuesto de Sociedades que se guardará en la"_cp);
  con.write(8, 10, "carpeta \\Aeat\\200 del disco origen del programa");
  con.write(9, 10, "con el nombre : 20019" + std::string(number) + ".SOC.");
  con.write(11, 10, "Para todas las entidades sujetas al Impuesto sobre");
  con.write(12, 10, "Sociedades, es obligatoria la presentación por"_cp);
  con.write(13, 10, "Internet mediante el fichero generado con la opción"_cp);
  con.write(14, 10, "del programa \"P \" o la opción \"E \" si desea incluir"_cp);
  con.write(15, 10, "el Estado de Cambios en el Patrimonio Neto.");
}

// Writes the file; false, once the user has seen why on the message line, when it was not.
bool writeFile(std::string_view choice, std::span<const SubmissionPage> pages) {
  const std::filesystem::path file =
      submissionPath(std::filesystem::current_path(), store::runState().MNUMERO);
  shell::clearMessageLine();
  shell::writeMessage("PREPARANDO -> " + file.string());
  std::string failure;
  if (F_CREAFICH(choice, pages, failure)) return true;
  // On failure the user hears the warning and reads the message. They must then press a key, after
  // which the marking question is skipped.
  shell::warningSignal();
  shell::clearMessageLine();
  shell::writeMessage(failure);
  platform::console().readKey();
  return false;
}

}  // namespace

void INTDIREC(std::string_view choice) {
  const auto pages = pageList(choice);
  INTDIREC(choice, pages);
}

void INTDIREC(std::string_view choice, std::span<const SubmissionPage> pages) {
  drawScreen(choice);
  // The answer is read at column 19, inside the box. A blank answer writes the file; '-' skips the
  // writing but still reaches the marking question.
  const bool write = shell::messagePrompt("¿ IMPRIMIR ?  [ ]  [-] Salir "_cp, 19, " -");
  if (write && !writeFile(choice, pages)) return;
  // The question's text ends at column 51; its answer box starts at column 53.
  std::string question("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"_cp);
  // resize pads with blanks or cuts, so the question always takes exactly the columns up to the
  // box.
  question.resize(53 - shell::kMessageCol, ' ');
  question += "[ ] [+] Sí / [-] No"_cp;
  // Reads the answer at column 54, inside the box that starts at 53.
  const bool filed = shell::messagePrompt(question, 54, "+-");
  // ESTADO is written either way, as "+ " or "- ", and flushWhenAsked then runs on the work areas.
  store::setCompanyState(store::areas()["EMPRE"], store::runState().MNUMERO, "ESTADO",
                         filed ? "+ " : "- ");
  store::flushWhenAsked(store::areas());
}

}  // namespace mx::taxoutput
