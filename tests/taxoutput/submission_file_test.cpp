// The submission file: its name and folder at the drive root, the envelope, the page lists and
// their conditions, the framing of each sheet, the balance and profit-and-loss pages at the
// positions of their layouts, and the file written whole or not at all.
#include "taxoutput/submission_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "page_source.h"
#include "platform/cp850.h"
#include "taxoutput/submission_pages.h"

using namespace mx::platform;
using namespace mx::platform::literals;
using namespace mx::shell;
using namespace mx::taxoutput;
using mx::store::SectionValues;
using mx::store::WorkingSet;
using mx::taxoutput::testing::amount;
namespace fs = std::filesystem;

namespace {

// Returns no records for any section, so pages take their values from the working set alone.
class NoSections : public mx::store::SectionSource {
 public:
  std::vector<SectionValues> numeric(std::string_view) override { return {}; }
  std::vector<std::string> text(std::string_view) override { return {}; }
};

// Reads the whole file as bytes, with no line-ending translation.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TempFolder {
  fs::path root;
  TempFolder() {
    // mkdtemp replaces the six X characters to make a new folder of its own.
    char name[] = "/tmp/mx_submission_XXXXXX";
    root = mkdtemp(name);
  }
  ~TempFolder() {
    std::error_code ec;
    // Owner permissions are added to the folder and everything under it before removal, so entries
    // a test made unreadable or read-only can still be deleted. Every error is ignored.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
};

struct SubmissionTest : ::testing::Test {
  WorkingSet ws;
  NoSections sections;
  // data refers to ws and sections, which are declared before it, so they are built first.
  PageData data{ws, sections};

  // Distinct amounts in every element: element k of ACTI is k euros and k cents, of PASI
  // 100 k euros, of RESU -(k euros and 1 cent).
  void fillArrays() {
    // Multiples of 101 cents let an ACTI amount name its elements: 101 × 3 is element 3. A RESU
    // sum of m elements whose numbers add up to S is −(100 S + m).
    for (int k = 1; k <= 21; ++k) ws.A_ACTI1[k - 1] = Money::fromCents(k * 101);
    for (int k = 1; k <= 32; ++k) ws.A_PASI1[k - 1] = Money::fromCents(k * 10000);
    for (int k = 1; k <= 50; ++k) ws.A_RESU1[k - 1] = Money::fromCents(-(k * 100 + 1));
  }

  // The record of one page written alone (no envelope).
  std::string pageRecord(std::string_view code, std::string_view tag, const PageTable& table,
                         int trailer = 200) {
    const SubmissionPage page{code, tag, trailer, nullptr, &table};
    std::string bytes, failure;
    EXPECT_TRUE(submissionBytes({&page, 1}, data, bytes, failure)) << failure;
    const std::size_t head = fileOpening().size(), tail = fileClosing().size();
    return bytes.substr(head, bytes.size() - head - tail);
  }
};

TEST(SubmissionName, CompanyNumberInThreeDigits) {
  // The company number is zero-padded to three digits. The reference is cut to 20 characters,
  // which drops the final C.
  EXPECT_EQ(submissionName(7), "20019007.SOC");
  EXPECT_EQ(submissionName(123), "20019123.SOC");
  EXPECT_EQ(fileReference(7), "AEAT 200 20019007.SO");
  EXPECT_EQ(fileReference(123), "AEAT 200 20019123.SO");
}

TEST(SubmissionPath, UnderTheParentOfTheWorkingFolder) {
  TempFolder tmp;
  fs::create_directory(tmp.root / "VUZE19");
  // The file goes under the parent of the working folder, in AEAT/200, with or without a trailing
  // slash on the working path.
  EXPECT_EQ(submissionPath(tmp.root / "VUZE19", 7), tmp.root / "AEAT" / "200" / "20019007.SOC");
  EXPECT_EQ(submissionPath(tmp.root / "VUZE19/", 7), tmp.root / "AEAT" / "200" / "20019007.SOC");
  // Folders and the file that exist in another letter case are used as they are.
  fs::create_directories(tmp.root / "Aeat" / "200");
  std::ofstream(tmp.root / "Aeat" / "200" / "20019123.soc") << "old";
  EXPECT_EQ(submissionPath(tmp.root / "VUZE19", 123), tmp.root / "Aeat" / "200" / "20019123.soc");
}

TEST(SubmissionEnvelope, OpeningAuxiliaryRecordAndClosing) {
  const std::string open = fileOpening();
  ASSERT_EQ(open.size(), 17u + 311u);
  EXPECT_EQ(open.substr(0, 17), "<T200020190A0000>");
  // The 311 characters are <AUX>, 70 blanks, 2.00, 4 blanks, a 9-character kDeveloperNif, 213
  // blanks and </AUX>: 5 + 70 + 4 + 4 + 9 + 213 + 6.
  const std::string aux = open.substr(17);
  EXPECT_EQ(aux.substr(0, 5), "<AUX>");
  EXPECT_EQ(aux.substr(5, 70), std::string(70, ' '));
  EXPECT_EQ(aux.substr(75, 4), "2.00");
  EXPECT_EQ(aux.substr(79, 4), "    ");
  EXPECT_EQ(aux.substr(83, 9), kDeveloperNif);
  EXPECT_EQ(aux.substr(92, 213), std::string(213, ' '));
  EXPECT_EQ(aux.substr(305), "</AUX>");
  EXPECT_EQ(fileClosing(), "</T200020190A0000>");
  EXPECT_EQ(fileClosing().size(), 18u);
}

std::string codes(const std::vector<SubmissionPage>& pages) {
  std::string out;
  for (const auto& p : pages) out += std::string(p.code) + "|";
  return out;
}

TEST(SubmissionPageList, OrderOfEachChoice) {
  // The two choices differ only in pages 10 and 11, which appear after page 8 for E alone.
  EXPECT_EQ(codes(pageList("P ")),
            "1 |2 |3 |4 |5 |6 |7 |8 |12|13|14|4B|15|16|6B|17|18|8B|19|20|2B|21|22|23|24|26|D |");
  EXPECT_EQ(
      codes(pageList("E ")),
      "1 |2 |3 |4 |5 |6 |7 |8 |10|11|12|13|14|4B|15|16|6B|17|18|8B|19|20|2B|21|22|23|24|26|D |");
}

TEST_F(SubmissionTest, TagsTrailersAndConditionsOfEachPage) {
  struct Case {
    std::string_view code, tag;
    int trailer;
    void (*set)(WorkingSet&);  // makes its condition hold; nothing: always written
  } cases[] = {
      {"1 ", "01000>", 198, nullptr},
      {"3 ", "03000>", 200, nullptr},
      {"4B", "14B00>", 200, nullptr},
      {"15", "15000>", 200, [](WorkingSet& w) { w.M_REGDEDU[0] = "+"; }},
      {"16", "16000>", 200, [](WorkingSet& w) { w.M_REGDEDU[1] = "+"; }},
      {"6B", "16B00>", 200, [](WorkingSet& w) { w.M_REGDEDU[2] = "+"; }},
      {"17", "17000>", 200, [](WorkingSet& w) { w.M_REGDEDU[3] = "+"; }},
      {"18", "18000>", 200, [](WorkingSet& w) { w.M_REGDEDU[4] = "+"; }},
      {"8B", "18B00>", 200, [](WorkingSet& w) { w.M_REGDEDU[5] = "+"; }},
      {"2B", "20B00>", 200, [](WorkingSet& w) { w.M_REGDEDU[6] = "+"; }},
      {"21", "21000>", 200, [](WorkingSet& w) { w.M_REGGRUPO = "+"; }},
      {"22", "22000>", 200, [](WorkingSet& w) { w.M_REGTRIBU = "4"; }},
      {"22", "22000>", 200, [](WorkingSet& w) { w.M_RESERCAN = "+"; }},
      {"23", "23000>", 200, [](WorkingSet& w) { w.M_REGFUSIO = "+"; }},
      {"24", "24000>", 200, [](WorkingSet& w) { w.M_REGTRIBU = "3"; }},
      {"26", "26000>", 115, [](WorkingSet& w) { w.M_REGCONJU = "+"; }},
      {"D ", "DID00>", 200, nullptr},
  };
  for (const auto& c : cases) {
    // Resetting before each case makes every condition start false, so each setter is shown to be
    // the thing that turns its page on. Page 22 is listed once but tested with both of its
    // conditions.
    ws.reset();
    const auto pages = pageList("P ");
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&](const SubmissionPage& p) { return p.code == c.code; });
    ASSERT_NE(it, pages.end()) << c.code;
    EXPECT_EQ(it->tag, c.tag) << c.code;
    EXPECT_EQ(it->trailer, c.trailer) << c.code;
    if (!c.set) {
      EXPECT_EQ(it->written, nullptr) << c.code;
      continue;
    }
    ASSERT_NE(it->written, nullptr) << c.code;
    EXPECT_FALSE(it->written(data)) << c.code;
    c.set(ws);
    EXPECT_TRUE(it->written(data)) << c.code;
  }
}

TEST_F(SubmissionTest, Page3AssetsAtTheirPositions) {
  fillArrays();
  const std::string r = pageRecord("3 ", "03000>", kPage3);
  ASSERT_EQ(r.size(), 1074u);
  EXPECT_EQ(r.substr(0, 12), "<T20003000> ");
  struct Case {
    int position;
    std::int64_t cents;
  } cases[] = {
      {13, 101 * 55},  {30, 101 * 3},
      {47, 0},         {81, 0},
      {98, 101},       {115, 0},
      {166, 0},        {183, 202},
      {200, 303},      {217, 0},
      {268, 404},      {285, 0},
      {319, 101 * 11}, {336, 505},
      {353, 0},        {421, 0},
      {438, 606},      {455, 101 * 15},
      {472, 707},      {489, 0},
      {574, 808},      {591, 909},
      {608, 1010},     {625, 101 * (11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 21)},
      {642, 0},        {659, 1111},
      {676, 0},        {846, 0},
  };
  // An expected 101 × 3 is element 3 alone, and 101 × (11 + … + 21) is elements 11 to 21.
  // Positions move in 17-character steps.
  for (const auto& c : cases)
    EXPECT_EQ(r.substr(static_cast<std::size_t>(c.position - 1), 17), amount(c.cents))
        << "position " << c.position;
  // After the last amount, 200 blanks start at 863 and the closing tag follows at 1063.
  EXPECT_EQ(r.substr(862, 200), std::string(200, ' '));
  EXPECT_EQ(r.substr(1062), "</T20003000>");
}

// Page 4 at 540 carries 101 × 231, all 21 ACTI elements. Page 8 at 591 and 625 carries −(127500 +
// 50), all fifty RESU elements, since 1 + … + 50 = 1275.
TEST_F(SubmissionTest, Pages4To8AtTheirPositions) {
  fillArrays();
  struct Case {
    const PageTable* table;
    std::string_view tag;
    std::size_t length;
    int position;
    std::int64_t cents;
  } cases[] = {
      {&kPage4, "04000>", 768, 13, 101 * (12 + 13 + 14 + 15)},
      {&kPage4, "04000>", 768, 64, 101 * 13},
      {&kPage4, "04000>", 768, 166, 101 * 14},
      {&kPage4, "04000>", 768, 319, 101 * 17},
      {&kPage4, "04000>", 768, 455, 101 * 19},
      {&kPage4, "04000>", 768, 489, 101 * 21},
      {&kPage4, "04000>", 768, 506, 0},
      {&kPage4, "04000>", 768, 540, 101 * 231},
      {&kPage5, "05000>", 1006, 13, 10000 * 91},
      {&kPage5, "05000>", 1006, 30, 10000 * 66},
      {&kPage5, "05000>", 1006, 115, 10000 * 15},
      {&kPage5, "05000>", 1006, 149, 10000 * 6},
      {&kPage5, "05000>", 1006, 183, 10000 * 4},
      {&kPage5, "05000>", 1006, 336, 0},
      {&kPage5, "05000>", 1006, 489, 10000 * (14 + 15 + 16 + 17 + 18 + 19 + 20 + 21 + 22)},
      {&kPage5, "05000>", 1006, 591, 10000 * 48},
      {&kPage5, "05000>", 1006, 778, 10000 * 22},
      {&kPage6, "06000>", 683, 13, 10000 * 275},
      {&kPage6, "06000>", 683, 47, 10000 * 23},
      {&kPage6, "06000>", 683, 98, 10000 * 75},
      {&kPage6, "06000>", 683, 251, 10000 * 57},
      {&kPage6, "06000>", 683, 404, 10000 * 30},
      {&kPage6, "06000>", 683, 455, 10000 * 528},
      {&kPage7, "07000>", 1108, 13, -101},
      {&kPage7, "07000>", 1108, 30, 0},
      {&kPage7, "07000>", 1108, 149, -201},
      {&kPage7, "07000>", 1108, 183, -(3900 + 6)},
      {&kPage7, "07000>", 1108, 421, -(11200 + 7)},
      {&kPage7, "07000>", 1108, 557, -2001},
      {&kPage7, "07000>", 1108, 659, -2101},
      {&kPage7, "07000>", 1108, 710, -(10200 + 4)},
      {&kPage7, "07000>", 1108, 863, -2801},
      {&kPage7, "07000>", 1108, 880, -(40600 + 28)},
      {&kPage8, "08000>", 853, 13, -(15500 + 5)},
      {&kPage8, "08000>", 853, 268, -3801},
      {&kPage8, "08000>", 853, 285, -(34000 + 8)},
      {&kPage8, "08000>", 853, 540, -(81900 + 21)},
      {&kPage8, "08000>", 853, 557, -(122500 + 49)},
      {&kPage8, "08000>", 853, 574, -5001},
      {&kPage8, "08000>", 853, 591, -(127500 + 50)},
      {&kPage8, "08000>", 853, 608, 0},
      {&kPage8, "08000>", 853, 625, -(127500 + 50)},
  };
  for (const auto& c : cases) {
    const std::string r = pageRecord("x", c.tag, *c.table);
    ASSERT_EQ(r.size(), c.length) << c.tag;
    EXPECT_EQ(r.substr(static_cast<std::size_t>(c.position - 1), 17), amount(c.cents))
        << c.tag << " position " << c.position;
    EXPECT_EQ(r.substr(c.length - 12), "</T200" + std::string(c.tag)) << c.tag;
  }
}

// A page of two amounts that asks for a second sheet while it writes its first.
FieldValue sheetNumber(const PageData& d) {
  // Asking for 2 sheets while sheet 1 is written makes the writer produce one more sheet. The
  // value is the sheet number in cents.
  if (d.sheet == 1) d.sheets = 2;
  return Money::fromCents(d.sheet);
}
constexpr FieldRow kSheetRows[] = {{13, 17, Kind::Amount, computed(sheetNumber)}};
constexpr PageTable kSheetPage{kSheetRows, 13, 17};

TEST_F(SubmissionTest, FurtherSheetsCarryCAndTheirOwnValues) {
  // A trailer of 3 gives three blanks before each closing tag. The second sheet's tag ends in C
  // and carries 2 cents.
  const std::string r = pageRecord("2 ", "02000>", kSheetPage, 3);
  const std::string sheet1 = "<T20002000> " + amount(1) + "   " + "</T20002000>";
  const std::string sheet2 = "<T20002000>C" + amount(2) + "   " + "</T20002000>";
  EXPECT_EQ(r, sheet1 + sheet2);
}

TEST_F(SubmissionTest, FileIsOneLineOfEnvelopeAndPagesWrittenWhole) {
  fillArrays();
  TempFolder tmp;
  const fs::path file = submissionPath(tmp.root / "VUZE19", 7);
  // Page 15's condition is false, so the file is the 328-character opening, page 3 (1074), page 8
  // (853) and the 18-character closing.
  const SubmissionPage pages[] = {
      {"3 ", "03000>", 200, nullptr, &kPage3},
      {"15", "15000>", 200, [](const PageData&) { return false; }, &kPage4},
      {"8 ", "08000>", 200, nullptr, &kPage8},
  };
  std::string failure;
  ASSERT_TRUE(writeSubmissionFile(file, pages, data, failure)) << failure;
  const std::string bytes = readAll(file);
  EXPECT_EQ(bytes.size(), 328u + 1074u + 853u + 18u);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_EQ(bytes.substr(328, 12), "<T20003000> ");
  EXPECT_EQ(bytes.substr(328 + 1074, 12), "<T20008000> ");
  EXPECT_EQ(bytes.find("15000>"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("</T20008000></T200020190A0000>"));
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SubmissionTest, AnOverflowingAmountWritesNoFileAndNamesPagePositionAndValue) {
  fillArrays();
  // 10^17 cents plus elements 2 to 10 (101 × 54 = 54.54 euros) puts 1000000000000054.54 at page 3
  // position 13, more than 17 digits can hold.
  ws.A_ACTI1[0] = Money::fromCents(100'000'000'000'000'000);
  TempFolder tmp;
  const fs::path file = submissionPath(tmp.root / "VUZE19", 7);
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "last year's file";
  const SubmissionPage pages[] = {{"3 ", "03000>", 200, nullptr, &kPage3}};
  std::string failure;
  EXPECT_FALSE(writeSubmissionFile(file, pages, data, failure));
  EXPECT_EQ(failure, "¡ Página 3, posición 13: 1000000000000054.54 no cabe en 17 !"_cp);
  // The failure leaves last year's file as it was and adds nothing beside it.
  EXPECT_EQ(readAll(file), "last year's file");
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SubmissionTest, APageWithoutItsLayoutWritesNoFile) {
  TempFolder tmp;
  const fs::path file = submissionPath(tmp.root / "VUZE19", 7);
  // The second page has no table. Writing stops with a message naming that page, and no file is
  // made, even though page 3 has its layout.
  const SubmissionPage pages[] = {{"3 ", "03000>", 200, nullptr, &kPage3}, {"9 ", "09000>"}};
  std::string failure;
  EXPECT_FALSE(writeSubmissionFile(file, pages, data, failure));
  EXPECT_EQ(failure, "¡ Falta el formato de la página 9 !"_cp);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SubmissionTest, AFolderThatCannotBeMadeIsReportedAndLeavesNoFile) {
  TempFolder tmp;
  // A plain file named AEAT stands where the folder would go. The failure is reported and that
  // file is left unchanged.
  std::ofstream(tmp.root / "AEAT") << "a file where the folder goes";
  const fs::path file = submissionPath(tmp.root / "VUZE19", 7);
  const SubmissionPage pages[] = {{"3 ", "03000>", 200, nullptr, &kPage3}};
  std::string failure;
  EXPECT_FALSE(writeSubmissionFile(file, pages, data, failure));
  EXPECT_EQ(failure, "¡ No se puede crear la carpeta AEAT/200 !"_cp);
  EXPECT_EQ(readAll(tmp.root / "AEAT"), "a file where the folder goes");
}

TEST_F(SubmissionTest, AFileThatCannotBeReplacedIsReportedAndLeftAsItWas) {
  TempFolder tmp;
  const fs::path file = submissionPath(tmp.root / "VUZE19", 7);
  fs::create_directories(file);  // a folder of the file's name: the rename is refused
  const SubmissionPage pages[] = {{"3 ", "03000>", 200, nullptr, &kPage3}};
  std::string failure;
  EXPECT_FALSE(writeSubmissionFile(file, pages, data, failure));
  // The message starts with the file's name. The folder in the file's place stays, and nothing
  // else appears beside it.
  EXPECT_TRUE(failure.starts_with("¡ No se puede escribir 20019007.SOC"_cp)) << failure;
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
