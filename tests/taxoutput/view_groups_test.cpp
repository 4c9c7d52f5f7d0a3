// Pages 21 (tax group) and 23 (mergers) of the tax-return view on a fixture declaration: the
// codes, numbers and dates of the GR and FU records at their columns in the text file, and the
// lines passed over when the records are missing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../shell/program_folder.h"
#include "../taxentry/entry_fixture.h"
#include "platform/date.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "shell/report_run.h"
#include "store/sections.h"
#include "store/settings.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {
namespace {

// Each test writes CARAC text records for the company with write(), prints one page into
// VISSOCIE.TXT with printToFile and looks up its lines by the start of their label.
class ViewGroupsTest : public taxentry::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    store::settings().setText("MMEMIMPWIN", "+");
    store::settings().setText("MMEMDIRWIN", "true");
  }
  // A 78-character record with texts at 1-based positions.
  static std::string record(std::vector<std::pair<std::size_t, std::string>> parts) {
    std::string r(78, ' ');
    for (const auto& [at, text] : parts) r.replace(at - 1, text.size(), text);
    return r;
  }
  // The lines replace the section's text records for the fixture company; each is one 78-character
  // record.
  void write(const char* code, const std::vector<std::string>& lines) {
    store::writeText(store::areas()["CARAC"], taxentry::testing::kCompany, code, lines);
  }
  // One page into the text file; its lines.
  std::vector<std::string> printToFile(bool (*page)()) {
    const shell::testing::InFolder here(folder.path());
    shell::setPrinterMode(true);
    EXPECT_TRUE(shell::startPrintedRun(shell::kViewFile));
    EXPECT_TRUE(page());
    EXPECT_TRUE(shell::endPrintedRun());
    // Read in binary so the "\r\n" line ends stay and can be split on; the text after the last
    // "\r\n" is kept as a final line, even when it is empty.
    std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
  }
  // Labels carry one blank of margin, so a start with its own leading blank, such as " Entidad del
  // grupo", matches the indented lines that have two.
  static std::string fileLine(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines)
      if (l.rfind(" " + start, 0) == 0) return l;
    return "(no line " + start + ")";
  }
};

TEST_F(ViewGroupsTest, GroupPageWritesTheCodesAndNumbersOfBothRecords) {
  std::string first(78, ' '), second(78, ' ');
  // Seven 9-character codes fill columns 0 to 62 of the first record: C00000001 to C00000007.
  for (int i = 1; i <= 7; ++i) first.replace(9 * (i - 1), 9, "C0000000" + std::to_string(i));
  for (int i = 8; i <= 14; ++i)
    second.replace(9 * (i - 8), 9,
                   "D000000" + std::to_string(i < 10 ? 0 : 1) + std::to_string(i % 10));
  // Twelve characters at 0-based column 66, read as 1234 and shown as 1,234.00.
  first.replace(66, 12, "        1234");
  second.replace(63, 3, "  5");
  second.replace(66, 12, "         77");
  write("GR", {first, second});
  const std::vector<std::string> lines = printToFile(VISSO21);

  EXPECT_EQ(fileLine(lines, "N\xFAmero de grupo fiscal").substr(64), "     1,234.00");
  EXPECT_EQ(fileLine(lines, " Entidad del grupo").substr(46), " C00000001     y: C00000006")
      << "code i at 47 after the label, code i + 5 at 64 after its own";
  // Only five entity lines, each holding two codes, though the first record has seven codes.
  int entities = 0;
  for (const std::string& l : lines)
    if (l.rfind("  Entidad del grupo", 0) == 0) ++entities;
  EXPECT_EQ(entities, 5);
  EXPECT_EQ(fileLine(lines, "N\xFAmero de grupo de procedencia").substr(64), "        77.00");
  EXPECT_EQ(fileLine(lines, "N\xFAmero de entidades").substr(60), "  5");
  // These lines take the last five codes of the second record, D00000010 to D00000014, each at
  // column 47.
  std::vector<std::string> lastCodes;
  for (const std::string& l : lines)
    if (l.rfind("  Entidad ....", 0) == 0) lastCodes.push_back(l.substr(47));
  EXPECT_EQ(lastCodes, (std::vector<std::string>{"D00000010", "D00000011", "D00000012", "D00000013",
                                                 "D00000014"}));
}

TEST_F(ViewGroupsTest, MergerPageWritesBothEntitiesTheDateAndTheAmounts) {
  write(
      "FU",
      {record({{1, "F"},
               {2, "B11111111"},
               {11, "ABSORBIDA SL"},
               {56, shell::formatDate(platform::Date::fromYmd(2019, 6, 15))},
               {64, "    25000.50"}}),
       record(
           {{2, "A22222222"}, {11, "ABSORBENTE SA"}, {56, "      1000.00"}, {68, "      300.5"}})});
  const std::vector<std::string> lines = printToFile(VISSO23);

  EXPECT_EQ(fileLine(lines, "Tipo de operaci\xF3n").substr(48), "F");
  std::vector<std::string> entities;
  for (const std::string& l : lines)
    if (l.rfind(" NIF ...", 0) == 0) entities.push_back(l);
  EXPECT_EQ(entities, (std::vector<std::string>{" NIF ...B11111111  Nombre ABSORBIDA SL",
                                                " NIF ...A22222222  Nombre ABSORBENTE SA"}));
  EXPECT_EQ(fileLine(lines, "Fecha de la operaci\xF3n").substr(48),
            shell::formatDate(platform::Date::fromYmd(2019, 6, 15)));
  EXPECT_EQ(fileLine(lines, "Valor de las participaciones").substr(63), "    25,000.50");
  EXPECT_EQ(fileLine(lines, "Valor de los valores").substr(63), "     1,000.00");
  // The text "300.5" with one decimal is shown as 300.50.
  EXPECT_EQ(fileLine(lines, "Compensaci\xF3n complementaria").substr(63), "       300.50");
}

TEST_F(ViewGroupsTest, WithoutRecordsThePageIsPassedOverAndPaperMovesDown) {
  struct Case {
    bool (*page)();
    int lines;
  };
  for (const Case& c : {Case{VISSO21, 19}, Case{VISSO23, 16}}) {
    const shell::testing::InFolder here(folder.path());
    shell::setPrinterMode(true);
    ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
    // MLIN is read after the run starts, so the difference counts only the lines this page passes
    // over: 19 for the group page and 16 for the mergers.
    const int before = shell::outputState().MLIN;
    EXPECT_TRUE(c.page());
    EXPECT_EQ(shell::outputState().MLIN - before, c.lines);
    // formLine ends one below the number of lines passed, although no form line is written.
    EXPECT_EQ(shell::outputState().formLine, c.lines - 1);
    ASSERT_TRUE(shell::endPrintedRun());
    std::ifstream in(folder.path() / "VISSOCIE.TXT", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.find("Entidad"), std::string::npos) << "no form line written";
  }
}

}  // namespace
}  // namespace mx::taxoutput
