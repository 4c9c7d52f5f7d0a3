/*
 * Drives a report's printed run through the shared output state. startPrintedRun or
 * startDocumentRun drops any old file, empties the grid and picks the route, and the grid then
 * gathers the run's bytes. endPrintedRun takes those bytes and either sends them raw to the
 * printer queue or writes them through the file replacement and opens the viewer. Output goes back
 * to Screen at the end whether or not that succeeded. The text-file switch is the setting
 * MMEMIMPWIN.
 */
#include "shell/report_run.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/table_error.h"
#include "platform/terminal_handover.h"
#include "platform/viewer.h"
#include "shell/frames.h"
#include "shell/output_state.h"
#include "shell/visso.h"
#include "shell/warning.h"
#include "store/run_state.h"
#include "store/settings.h"

namespace mx::shell {
using namespace platform::literals;

namespace {

bool textFileRun() {
  return store::settings().on("MMEMIMPWIN");
}

// The pieces one after the other.
std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view p : pieces) out += p;
  return out;
}

// A failure: the warning signal, the message and a key.
void tell(std::string_view message) {
  warningSignal();
  clearMessageLine();
  writeMessage(message);
  platform::console().readKey();
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Trims both ends: "  ab " gives "ab", and an all-blank text gives "".
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Texts from the system (the print client, the C library) are ASCII; anything else is shown
// as "?" rather than as a wrong letter.
std::string asciiOnly(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return out;
}

void openViewer(const std::string& fileName) {
  const std::string command = trimmed(store::settings().text("MMEMDIRWIN"));
  const platform::ViewerPlan plan =
      platform::planViewer(command, fileName, platform::terminalAvailable());
  // An empty argv means no program could be planned, so the user is only told where the listing
  // lies.
  if (plan.argv.empty()) {
    tell(cat({"¡ VISOR "_cp, asciiOnly(plan.configuredProgram), " NO ENCONTRADO ! Listado en "_cp,
              fileName}));
    return;
  }
  const std::string shown = asciiOnly(platform::describePlan(plan));
  clearMessageLine();
  writeMessage("Visor: " + shown);
  const platform::ProgramResult r = platform::runViewer(plan);
  if (!r.succeeded()) {
    tell(
        cat({"¡ EL VISOR HA FALLADO ("_cp, asciiOnly(platform::describeResult(r)), ") ! ", shown}));
    return;
  }
  // When the plan is marked standIn, the user is still told after a successful run that the
  // configured program was not found, and what was used.
  if (plan.standIn)
    tell(cat(
        {"¡ VISOR "_cp, asciiOnly(plan.configuredProgram), " NO ENCONTRADO ! Se usó: "_cp, shown}));
}

}  // namespace

void setPrinterMode(bool printer) {
  outputState().printerMode = printer;
  // The print flag follows the mode as "+" or "-", so the setting and the state stay in step.
  store::settings().setText("MMEMLASER", printer ? "+" : "-");
}

bool printerReadyCheck(std::string_view notReady) {
  const store::Settings& set = store::settings();
  if (textFileRun() || !set.on("MMEMIMPRE")) return true;
  // The loop has no limit and ends only when the printer is ready or the user types "-".
  while (!platform::checkPrinter(outputState().printerQueue).ready) {
    warningSignal();
    clearMessageLine();
    writeMessage(notReady.empty() ? std::string("¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"_cp)
                                  : std::string(notReady));
    if (platform::console().readKey() == '-') {
      clearMessageLine();
      setPrinterMode(false);
      return false;
    }
  }
  clearMessageLine();
  return true;
}

void startScreenPage() {
  outputState().MLIN = 2;
}

bool startPrintedRun(std::string_view textFileName) {
  OutputState& out = outputState();
  // Any file left from an earlier run is dropped and the grid emptied before anything is written,
  // and the line count restarts at 0.
  out.printFile.reset();
  out.grid.take();
  out.MLIN = 0;
  if (textFileRun()) {
    const std::filesystem::path file = platform::findNoCase(".", textFileName);
    try {
      // Written afresh for each look at it: whole by its rename, with no wait for the disk.
      out.printFile = std::make_unique<platform::FileReplacement>(
          file, platform::FileReplacement::Durability::RenameOnly);
    } catch (const platform::TableError&) {
      tell(cat({"¡ NO SE PUEDE CREAR "_cp, textFileName,
                " EN LA CARPETA DE TRABAJO ! Pulse una tecla . . ."_cp}));
      return false;
    }
    out.printFileName = file.filename().string();
    out.route = OutputRoute::TextFile;
    return true;
  }
  out.route = OutputRoute::Printer;
  // The page length is sent as a single byte after escape and "C".
  const auto pageLength = static_cast<unsigned char>(store::runState().MLONG);
  out.grid.command(std::string{'\x1b', 'C', static_cast<char>(pageLength)});
  return true;
}

bool startDocumentRun(const std::filesystem::path& file) {
  OutputState& out = outputState();
  out.printFile.reset();
  out.grid.take();
  out.MLIN = 0;
  try {
    out.printFile = std::make_unique<platform::FileReplacement>(file);
  } catch (const platform::TableError&) {
    tell(cat({"¡ NO SE PUEDE CREAR "_cp, file.string(), " ! Pulse una tecla . . ."_cp}));
    return false;
  }
  // Unlike startPrintedRun, the full path is kept as the name used in messages and by the viewer.
  out.printFileName = file.string();
  out.route = OutputRoute::TextFile;
  return true;
}

std::string pageHeaderLine(std::string_view title) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", store::runState().MNUMERO);
  std::string name = store::runState().MNOMBRE;
  // An all-blank name becomes "", since npos + 1 is 0 and erase(0) clears it.
  name.erase(name.find_last_not_of(' ') + 1);
  return cat({"Empresa : ", number, " ", name, "  ", title});
}

void printPageHeader(std::string_view header) {
  OutputState& out = outputState();
  F_VISSO(0, 1, 1, std::string(header));
  if (out.route == OutputRoute::Printer) out.MLIN = 0;
}

void printPageSeparator() {
  OutputState& out = outputState();
  if (out.route == OutputRoute::Printer) {
    out.grid.formFeed();
    out.MLIN = 0;
  } else {
    F_VISSO(0, 1, 1, std::string(79, '-'));
  }
}

bool endPrintedRun(bool separator) {
  OutputState& out = outputState();
  if (separator) printPageSeparator();
  // The route is read before being set back to Screen, so even a failure below leaves later output
  // on the screen.
  const OutputRoute route = out.route;
  out.route = OutputRoute::Screen;
  const std::string bytes = out.grid.take();
  if (route == OutputRoute::Printer) {
    const platform::PrintOutcome sent = platform::printRaw(out.printerQueue, bytes);
    if (!sent.ok) {
      tell(cat({"¡ NO SE HA PODIDO IMPRIMIR ! "_cp, asciiOnly(sent.message)}));
      return false;
    }
    return true;
  }
  // Ownership of the file moves out of the state, so it is released when this function returns on
  // every path, and a later run starts without it.
  const std::unique_ptr<platform::FileReplacement> file = std::move(out.printFile);
  // With no file, as when no text-file run was started, nothing is written and false comes back
  // without a message.
  if (!file) return false;
  try {
    file->write(bytes);
    file->commit();
  } catch (const platform::TableError&) {
    tell(cat({"¡ NO SE HA PODIDO ESCRIBIR "_cp, out.printFileName, " ! Pulse una tecla . . ."_cp}));
    return false;
  }
  // The viewer opens only after the commit succeeded, and its own failures do not change the true
  // result.
  openViewer(out.printFileName);
  return true;
}

}  // namespace mx::shell
