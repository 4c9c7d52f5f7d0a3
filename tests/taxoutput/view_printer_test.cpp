// The tax-return view printed on a real print queue (a private print server with a capture
// printer), the printer-ready loop of the view menu, and a text file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../platform/cups_server.h"
#include "platform/decimal.h"
#include "shell/output_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/working_set.h"
#include "taxoutput/view_menu.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;

// The pages of a printed stream or of a text file, split at `separator`.
std::vector<std::string> split(const std::string& bytes, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find(separator, start)) != std::string::npos;
       start = end + separator.size())
    parts.push_back(bytes.substr(start, end - start));
  parts.push_back(bytes.substr(start));
  return parts;
}

// The amounts and percentages written on a page, in the order they were written.
std::vector<std::string> figures(const std::string& page) {
  static const std::regex number("-?[0-9][0-9,]*\\.[0-9]{2}");
  std::vector<std::string> out;
  for (std::sregex_iterator i(page.begin(), page.end(), number), end; i != end; ++i)
    out.push_back(i->str());
  return out;
}

// The first line of a page without trailing blanks.
std::string firstLine(const std::string& page) {
  const std::size_t start = page.find_first_not_of("\r\n");
  if (start == std::string::npos) return {};
  std::string line = page.substr(start, page.find_first_of("\r\n", start) - start);
  line.erase(line.find_last_not_of(' ') + 1);  // the printer may go on to the right with blanks
  return line;
}

class ViewPrinterTest : public testing::ViewTest {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<platform::testing::CupsServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(server_->running()) << server_->startLog();
    store::runState().MLONG = 66;
    store::runState().MNOMBRE = "PAPELERA SL";
    store::settings().setText("MMEMIMPRE", "+");
    store::WorkingSet& ws = store::workingSet();
    ws.M_REGGRUPO = "+";
    ws.A_ACTI1[0] = 12000.00_eur;
    ws.A_PASI1[0] = 3000.00_eur;
    ws.A_RESU1[0] = 250000.00_eur;
    ws.A_DIST1[0] = 40000.00_eur;
    ws.A_DIST1[3] = -1200.00_eur;
    set("A1", 3, 40000.00_eur);
    set("L1", 3, 44000.00_eur);
    set("L1", 10, 11000.00_eur);
    set("TR", 3, 100000.00_eur);
    std::string group(78, ' ');
    group.replace(0, 18, "A12345678B87654321");
    write("GR", {group, std::string(78, ' ')});
  }
  // The whole view ("00" in printer mode) on the given route; back in screen mode after.
  void printAll(bool textFile) {
    store::settings().setText("MMEMIMPWIN", textFile ? "+" : "-");
    const shell::testing::InFolder here(folder.path());
    con.type("+00-");
    VISUASOC();
    EXPECT_EQ(con.keysLeft(), 0u);
  }
  std::string textFile() const {
    std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static inline std::unique_ptr<platform::testing::CupsServer> server_;
};

TEST_F(ViewPrinterTest, AllPagesReachTheQueueWithTheValuesOfTheTextFile) {
  ASSERT_TRUE(server_->addQueue("office").succeeded());
  ASSERT_TRUE(server_->makeDefault("office").succeeded());
  printAll(false);
  EXPECT_EQ(con.bellCount(), 0) << row(23);
  const std::optional<std::string> printed = server_->received("office");
  ASSERT_TRUE(printed.has_value()) << "nothing reached the printer; " << row(23);
  printAll(true);
  const std::string file = textFile();
  ASSERT_FALSE(file.empty());

  ASSERT_EQ(printed->substr(0, 3),
            "\x1b"
            "C"
            "\x42")
      << "the page-length command comes first";
  EXPECT_EQ(printed->find("\x1b", 1), std::string::npos);
  EXPECT_EQ(printed->substr(printed->size() - 2), "\x0c\r") << "the last page is fed out";
  EXPECT_EQ(printed->find(std::string(79, '-')), std::string::npos);

  // One printer page per file page, the same header and the same figures in the same order:
  // both targets are written by the same run of the same page writers.
  std::vector<std::string> paper = split(printed->substr(3), "\x0c\r");
  paper.pop_back();  // after the last form feed
  std::vector<std::string> sheets = split(file, "\r\n " + std::string(79, '-'));
  sheets.pop_back();
  ASSERT_EQ(paper.size(), sheets.size());
  ASSERT_EQ(paper.size(), 7u) << "pages 1, 2, 3, 7, 10, 12 and 21";
  for (std::size_t i = 0; i < paper.size(); ++i) {
    EXPECT_EQ(firstLine(paper[i]), firstLine(sheets[i])) << "page " << i + 1;
    EXPECT_EQ(figures(paper[i]), figures(sheets[i])) << firstLine(sheets[i]);
  }
  EXPECT_EQ(firstLine(paper[2]), " Empresa : 007 PAPELERA SL  PAGINA 3");
  EXPECT_NE(paper[6].find("A12345678"), std::string::npos) << "the group page's members";
  EXPECT_NE(paper[2].find("    12,000.00"), std::string::npos) << "the balance's first asset";
}

TEST_F(ViewPrinterTest, APrinterNotReadyIsAskedAgainUntilMinusGivesUp) {
  // No queue of that name: never ready. A key checks again, "-" goes back to screen mode.
  shell::outputState().printerQueue = "absent";
  store::settings().setText("MMEMIMPWIN", "-");
  const shell::testing::InFolder here(folder.path());
  con.type("+00x-");
  con.type("-");
  VISUASOC();
  EXPECT_EQ(con.bellCount(), 2);
  EXPECT_EQ(con.keysLeft(), 0u) << "the last \"-\" left the menu from screen mode";
  EXPECT_NE(row(3).find(" 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA "), std::string::npos)
      << row(3);
  EXPECT_FALSE(fs::exists(folder.path() / "VISSOCIE.TXT"));
}

TEST_F(ViewPrinterTest, ATextFileThatCannotBeWrittenIsToldAndTheMenuComesBack) {
  // A folder where the file should be: the run cannot take the file's place.
  fs::create_directory(folder.path() / "VISSOCIE.TXT");
  store::settings().setText("MMEMIMPWIN", "+");
  store::settings().setText("MMEMDIRWIN", "touch VIEWER-RAN");
  const shell::testing::InFolder here(folder.path());
  con.type("+3 ");  // no key for the message: the test stops while it is shown
  EXPECT_THROW(VISUASOC(), platform::ScriptExhausted);
  const std::string message = row(23, 4, 76);
  EXPECT_EQ(message.rfind("¡ NO SE ", 0), 0u) << message;
  EXPECT_NE(message.find("VISSOCIE.TXT"), std::string::npos) << message;
  EXPECT_EQ(con.bellCount(), 1);

  // Once more to the end: a key for the message, then the menu is there to leave.
  con.type("+3  -");
  VISUASOC();
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(fs::is_directory(folder.path() / "VISSOCIE.TXT"));
  EXPECT_FALSE(fs::exists(folder.path() / "VIEWER-RAN")) << "no viewer for a file not written";
  for (const auto& e : fs::directory_iterator(folder.path())) {
    if (e.path().filename() == "VISSOCIE.TXT") continue;
    EXPECT_EQ(e.path().filename().string().find("VISSOCIE"), std::string::npos)
        << "left behind: " << e.path();
  }
}

TEST_F(ViewPrinterTest, EachRunOfTheMenuShowsTheSectionsAsTheyAreThen) {
  // A run reads each section once; the next run reads them again.
  store::workingSet().M_REGTRIBU = "3";
  for (const char* member : {"SOCIO UNO SL", "SOCIO DOS SA"}) {
    write("T1", {record({{1, "B11111111"}, {11, member}, {40, "28"}, {52, " 60.0000"}})});
    const shell::testing::InFolder here(folder.path());
    con.type("+24-");
    VISUASOC();
    const std::string file = textFile();
    EXPECT_NE(file.find(member), std::string::npos) << member;
    EXPECT_EQ(file.find(member == std::string("SOCIO UNO SL") ? "SOCIO DOS SA" : "SOCIO UNO SL"),
              std::string::npos)
        << member;
  }
}

}  // namespace
}  // namespace mx::taxoutput
