/*
 * Runs report output along its routes. Screen pages are drawn in the main frame. A printed run is
 * written to VISSOCIE.TXT and opened with the viewer command in MMEMDIRWIN, or sent as a raw
 * stream to a print queue on a test CUPS server. A printed run goes setPrinterMode,
 * printerReadyCheck, startPrintedRun, page headers and F_VISSO lines, then endPrintedRun.
 * ReportOutputTest installs a shell-script viewer that records what it was given, so its bytes can
 * be compared. ReportPrinterTest sets MMEMIMPWIN to "-" so the run goes to the queue instead of
 * the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../platform/cups_server.h"
#include "../platform/table_test_support.h"
#include "platform/cp850.h"
#include "platform/money.h"
#include "program_folder.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "shell/visso.h"
#include "shell_fixture.h"
#include "store/run_state.h"
#include "store/settings.h"

namespace mx::shell {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;
using platform::Money;

// Read in binary so the carriage returns and the high bytes are compared exactly as written.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kHeader = "Empresa : 001 ACME  PAGINA 1";
const std::string kDashes(79, '-');

// A small page: a form line alone, a line with a label slice and an amount at column 67, a
// second amount over the same line, and a line with a blank value.
void smallPage() {
  setFormText({std::string("Año 2019    "_cp), "Total       :", "Nota ^ final "});
  F_VISSO(1, 1, 1, Money{});
  F_VISSO(1, 1, 67, 1234.56_eur, FormSlice{1, 7});
  F_VISSO(0, 0, 20, -10000000.00_eur);
  F_VISSO(1, 1, 5, std::string("   "));
}

// The text file of the small page run with one header: Windows-1252, amounts at column 66 at
// most, the label slice only, the 79-dash separator at the end.
const std::string kTextFile = "\r\n " + kHeader + "\r\n A\xF1o 2019" + "\r\n Total" +
                              std::string(60, ' ') + "     1,234.56" + "\r" + std::string(20, ' ') +
                              "-10000,000.00" + "\r\n Nota   final" + "\r\n " + kDashes;

// The printer's bytes for the same run: the page-length command first, the page restarting
// on the header's line, whole trimmed form lines in code page 850, a form feed at the end.
const std::string kPrinter = std::string(
                                 "\x1b"
                                 "C"
                                 "\x42") +
                             "\r\n " + kHeader + "\r A\xA4o 2019" +
                             "\r\n Total       :" + std::string(53, ' ') + "     1,234.56" + "\r" +
                             std::string(20, ' ') + "-10000,000.00" + "\r\n Nota ^ final" +
                             "\x0c\r";

// Every test starts with MLONG at 66 and with MMEMIMPWIN and MMEMIMPRE on, in a fresh temporary
// folder.
class ReportOutputTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    testing::ShellTest::SetUp();
    store::runState().MLONG = 66;
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMIMPRE", "+");
    // The script writes each argument followed by '|' to "args". The empty loop leaves the last
    // argument in $last, and that file is copied to "copy".
    viewer_ = dir_ / "viewer.sh";
    // Records its arguments and copies the file it was given aside.
    std::ofstream(viewer_) << "#!/bin/sh\n"
                              "printf '%s|' \"$@\" > "
                           << (dir_ / "args").string()
                           << "\n"
                              "for last; do :; done\n"
                              "cp \"$last\" "
                           << (dir_ / "copy").string() << "\n";
    // The script must be executable for the run to start it.
    fs::permissions(viewer_, fs::perms::owner_all);
    // Tests make "work" the current directory, so the text file is created there.
    fs::create_directory(dir_ / "work");
  }

  // The small page printed with one header; true when the run ended well.
  bool printSmallReport() {
    // Either failing step returns false before any header or line is output.
    setPrinterMode(true);
    if (!printerReadyCheck() || !startPrintedRun(kViewFile)) return false;
    printPageHeader(kHeader);
    smallPage();
    return endPrintedRun();
  }

  platform::testing::TempDir dir_;
  fs::path viewer_;
};

// Form lines start on row 3 and amounts land at their own columns. MLIN counts the lines used, and
// the printer grid stays empty on the screen route.
TEST_F(ReportOutputTest, ScreenRunWritesFormLinesAndValuesInTheMainFrame) {
  setPrinterMode(false);
  startScreenPage();
  smallPage();
  EXPECT_EQ(row(3, 1, 12), "Año 2019    ");
  EXPECT_EQ(row(4, 1, 13), "Total       :");
  EXPECT_EQ(row(4, 67, 13), "     1,234.56");
  EXPECT_EQ(row(4, 20, 13), "-10000,000.00");
  EXPECT_EQ(row(5, 1, 13), "Nota ^ final ");
  EXPECT_EQ(outputState().MLIN, 5);
  EXPECT_TRUE(outputState().grid.bytes().empty());
}

// After the page, End makes F_CORTAR answer "SI" and blank rows 6 to 21 over the filled x's. Any
// other key gives "NO" and sets MLIN back to 2.
TEST_F(ReportOutputTest, ScreenPauseBlanksTheRestAndEndStopsThePage) {
  setPrinterMode(false);
  con.fill(3, 1, 21, 78, 'x');
  startScreenPage();
  smallPage();
  con.type(platform::key::kEnd);
  EXPECT_EQ(F_CORTAR(), "SI");
  EXPECT_EQ(row(5, 1, 4), "Nota");
  for (int r = 6; r <= 21; ++r) EXPECT_EQ(row(r, 1, 78), std::string(78, ' ')) << r;

  con.type('a');
  EXPECT_EQ(F_CORTAR(), "NO");
  EXPECT_EQ(outputState().MLIN, 2);

  setPrinterMode(true);
  EXPECT_EQ(F_CORTAR(), "NO");  // no pause when printing: no key is waited for
}

// A zero amount and a blank or empty text write nothing, so " Linea" is left as the form line
// shows it.
TEST_F(ReportOutputTest, ZeroAmountsAndBlankTextsLeaveTheFormLineAsItIs) {
  setPrinterMode(false);
  startScreenPage();
  setFormText({"Linea"});
  F_VISSO(1, 1, 1, Money{});
  F_VISSO(0, 0, 2, std::string("    "));
  F_VISSO(0, 0, 3, std::string());
  EXPECT_EQ(row(3, 0, 8), " Linea  ");
}

// The older 5000-byte file is replaced, not appended to. The viewer gets "-x" and the bare file
// name as separate arguments, and row 23 names the command run. The route goes back to Screen, and
// only the text file is left in the folder.
TEST_F(ReportOutputTest, TextFileRunWritesTheFileAnewAndOpensItInTheViewer) {
  const testing::InFolder here(dir_ / "work");
  std::ofstream(dir_ / "work" / "VISSOCIE.TXT") << std::string(5000, 'o');  // an older file
  store::settings().setText("MMEMDIRWIN", viewer_.string() + " -x");
  ASSERT_TRUE(printSmallReport()) << con.dump();
  EXPECT_EQ(readFile(dir_ / "work" / "VISSOCIE.TXT"), kTextFile);
  EXPECT_EQ(readFile(dir_ / "copy"), kTextFile);
  EXPECT_EQ(readFile(dir_ / "args"), "-x|VISSOCIE.TXT|");
  // rfind from position 0 returning 0 checks that the row begins with this text.
  EXPECT_EQ(row(23, 4, 80 - 4).rfind("Visor: " + viewer_.string() + " -x VISSOCIE.TXT", 0), 0u)
      << con.dump();
  EXPECT_EQ(con.bellCount(), 0);
  EXPECT_EQ(outputState().route, OutputRoute::Screen);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "work"), fs::directory_iterator{}), 1);
}

// The folder path and the run name hold blanks, a semicolon, quotes and $( ). The single argument
// recorded, and the absence of x and y.TXT, show the name reached the viewer untouched and nothing
// in it was run.
TEST_F(ReportOutputTest, TheFileNameReachesTheViewerAsOneArgument) {
  const fs::path odd = dir_ / "a b;'c\" $(touch x)";
  fs::create_directory(odd);
  const testing::InFolder here(odd);
  store::settings().setText("MMEMDIRWIN", viewer_.string());
  setPrinterMode(true);
  ASSERT_TRUE(startPrintedRun("LIS SOCIE;touch y.TXT"));
  F_VISSO(0, 1, 1, std::string("x"));
  ASSERT_TRUE(endPrintedRun());
  EXPECT_EQ(readFile(dir_ / "args"), "LIS SOCIE;touch y.TXT|");
  EXPECT_FALSE(fs::exists(odd / "x"));
  EXPECT_FALSE(fs::exists(odd / "y.TXT"));
}

// The trailing blanks of the setting are dropped from the message. The message tells where the
// listing was kept, with one bell.
TEST_F(ReportOutputTest, AMissingViewerWithoutATerminalIsToldAndTheFileStays) {
  const testing::InFolder here(dir_ / "work");
  store::settings().setText("MMEMDIRWIN", "C:\\WINDOWS\\NOTEPAD                    ");
  con.type(' ');
  ASSERT_TRUE(printSmallReport());
  EXPECT_EQ(row(23, 4, 66), "¡ VISOR C:\\WINDOWS\\NOTEPAD NO ENCONTRADO ! Listado en VISSOCIE.TXT");
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_EQ(readFile(dir_ / "work" / "VISSOCIE.TXT"), kTextFile);
}

// The viewer's exit status is shown in the message.
TEST_F(ReportOutputTest, AFailingViewerIsTold) {
  const testing::InFolder here(dir_ / "work");
  std::ofstream(dir_ / "fail.sh") << "#!/bin/sh\nexit 3\n";
  fs::permissions(dir_ / "fail.sh", fs::perms::owner_all);
  store::settings().setText("MMEMDIRWIN", (dir_ / "fail.sh").string());
  con.type(' ');
  ASSERT_TRUE(printSmallReport());
  EXPECT_EQ(row(23, 4, 37), "¡ EL VISOR HA FALLADO (exit status 3)");
  EXPECT_EQ(con.bellCount(), 1);
}

// startPrintedRun fails before anything runs, so the viewer never writes its "args" file.
TEST_F(ReportOutputTest, AWorkingFolderThatCannotBeWrittenIsToldAndNothingRuns) {
  // A folder removed while it is the working folder: nothing can be created in it, whoever
  // the user is.
  const fs::path gone = dir_ / "gone";
  fs::create_directory(gone);
  const testing::InFolder here(gone);
  fs::remove(gone);
  store::settings().setText("MMEMDIRWIN", viewer_.string());
  con.type(' ');
  setPrinterMode(true);
  EXPECT_FALSE(startPrintedRun(kViewFile));
  EXPECT_EQ(row(23, 4, 59), "¡ NO SE PUEDE CREAR VISSOCIE.TXT EN LA CARPETA DE TRABAJO !");
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

// One server serves the whole suite. Each test checks that it started and prints its start log if
// not.
class ReportPrinterTest : public ReportOutputTest {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<platform::testing::CupsServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ReportOutputTest::SetUp();
    ASSERT_TRUE(server_->running()) << server_->startLog();
    store::settings().setText("MMEMIMPWIN", "-");
  }
  static inline std::unique_ptr<platform::testing::CupsServer> server_;
};

// The queue receives exactly kPrinter's bytes with no bell.
TEST_F(ReportPrinterTest, APrintedRunReachesTheQueueAsTheRawStream) {
  ASSERT_TRUE(server_->addQueue("office").succeeded());
  outputState().printerQueue = "office";
  ASSERT_TRUE(printSmallReport()) << con.dump();
  EXPECT_EQ(server_->received("office"), kPrinter);
  EXPECT_EQ(con.bellCount(), 0);
}

// printPageSeparator between pages adds the form feed and carriage return. The grid keeps every
// page's bytes until take() empties it.
TEST_F(ReportPrinterTest, PagesOfAPrintedRunAreSeparatedByAFormFeedAndRestartOnTheHeader) {
  setPrinterMode(true);
  ASSERT_TRUE(startPrintedRun(kViewFile));
  for (const char* header : {"PAGINA 1", "PAGINA 2"}) {
    if (std::string_view(header) == "PAGINA 2") printPageSeparator();
    printPageHeader(header);
    setFormText({"Linea"});
    F_VISSO(1, 1, 1, Money{});
  }
  EXPECT_EQ(outputState().grid.bytes(), std::string("\x1b"
                                                    "C"
                                                    "\x42") +
                                            "\r\n PAGINA 1\r Linea" + "\x0c\r" +
                                            "\r\n PAGINA 2\r Linea");
  outputState().grid.take();
}

// The queue does not exist, so each readiness check rings. 'x' asks again and '-' gives up, which
// turns printer mode off and MMEMLASER to "-". With MMEMIMPRE off, the check returns true without
// asking.
TEST_F(ReportPrinterTest, NotReadyAsksUntilTheUserGivesUp) {
  outputState().printerQueue = "absent";
  con.type("x-");
  EXPECT_FALSE(printSmallReport());
  EXPECT_EQ(con.bellCount(), 2);  // checked, a key, checked again, "-"
  EXPECT_FALSE(outputState().printerMode);
  EXPECT_EQ(store::settings().text("MMEMLASER"), "-");
  EXPECT_EQ(con.keysLeft(), 0u);

  // With the check switched off nothing is checked; the failure comes when the job is sent.
  store::settings().setText("MMEMIMPRE", "-");
  setPrinterMode(true);
  EXPECT_TRUE(printerReadyCheck());
}

// The queue disappears after the run has started, so endPrintedRun fails. The message carries lp's
// error, and the route is still set back to Screen.
TEST_F(ReportPrinterTest, AQueueGoneBeforeTheEndOfTheRunIsTold) {
  ASSERT_TRUE(server_->addQueue("fleeting").succeeded());
  outputState().printerQueue = "fleeting";
  setPrinterMode(true);
  ASSERT_TRUE(printerReadyCheck());
  ASSERT_TRUE(startPrintedRun(kViewFile));
  printPageHeader(kHeader);
  smallPage();
  ASSERT_TRUE(server_->removeQueue("fleeting").succeeded());
  con.type(' ');
  EXPECT_FALSE(endPrintedRun());
  EXPECT_EQ(row(23, 4, 40), "¡ NO SE HA PODIDO IMPRIMIR ! lp: Error -") << row(23);
  EXPECT_EQ(con.bellCount(), 1);
  EXPECT_EQ(outputState().route, OutputRoute::Screen);
}

}  // namespace
}  // namespace mx::shell
