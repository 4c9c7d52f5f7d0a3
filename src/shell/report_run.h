// The run of a report on its target: the printer-ready check, the start of a printed run on
// the printer or in the text file, page headers and separators, and the end of the run, which
// sends the bytes to the printer or writes the text file whole and opens it in the viewer.
// Every failure is told on the message line and waits for a key.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mx::shell {

// The text files of the reports, in the working folder.
inline constexpr std::string_view kViewFile = "VISSOCIE.TXT";     // the views
inline constexpr std::string_view kListingFile = "LISSOCIE.TXT";  // the listings

// Screen or printer mode of the report screens (view mode and print flag MMEMLASER together).
void setPrinterMode(bool printer);

// Before printing straight to the printer with the check switch on: while the printer is not
// ready, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir" and a key; "-" gives up (false, back to
// screen mode), any other key checks again. True at once for the text file. A report may
// name its own not-ready message.
bool printerReadyCheck(std::string_view notReady = {});

// A screen page: the first line written goes to screen line 3.
void startScreenPage();

// Opens a printed run: the text file `textFileName` (created anew) when the text-file switch is
// on, otherwise the printer, which first gets the page-length command. False, after telling the
// user, when the text file cannot be created in the working folder.
bool startPrintedRun(std::string_view textFileName);
// Opens a printed run into `file` (a document handed to someone, created anew in its folder)
// whatever the text-file switch says; the lines are written as that switch makes them. False,
// after telling the user, when the file cannot be created there.
bool startDocumentRun(const std::filesystem::path& file);
// "Empresa : ", the company in work in three digits, a blank, its name, two blanks and the
// title: the header of a printed page.
std::string pageHeaderLine(std::string_view title);
// The header line of a page of a printed run; on the printer the page's lines restart at the
// header's line, in the text file they follow it.
void printPageHeader(std::string_view header);
// Between two pages: a form feed on the printer, a line of 79 "-" in the text file.
void printPageSeparator();
// The last separator, then the bytes go to the printer, or the text file is written and
// opened in the viewer; output goes back to the screen. False when the printing or the file
// failed (the user has been told). Without `separator` the run ends where its last line left
// it (the listings close their own printer page and have no closing line in the text file).
bool endPrintedRun(bool separator = true);

}  // namespace mx::shell
