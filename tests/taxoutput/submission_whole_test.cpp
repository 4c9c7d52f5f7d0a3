// The whole submission file of a full return, written by F_CREAFICH from the program's tables:
// one line of the envelope and the page records, each page present by its condition, every
// record framed at the length of its layout, further sheets where the lists overflow, and the
// file with every page compared byte for byte with the one kept beside this test. When a
// layout changes on purpose, read the run's file the failure names and, once it is right, copy
// it over the expected one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "platform/decimal.h"
#include "store/run_state.h"
#include "store/working_set.h"
#include "taxoutput/submission_file.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;

// The length of each page's record (tags, body and trailing blanks), from the page layouts.
const std::map<std::string, std::size_t> kRecordLength = {
    {"01000>", 954},  {"02000>", 2288}, {"03000>", 1074}, {"04000>", 768},  {"05000>", 1006},
    {"06000>", 683},  {"07000>", 1108}, {"08000>", 853},  {"10000>", 2723}, {"11000>", 2502},
    {"12000>", 1823}, {"13000>", 1771}, {"14000>", 1095}, {"14B00>", 1074}, {"15000>", 2598},
    {"16000>", 2508}, {"16B00>", 2417}, {"17000>", 2451}, {"18000>", 3233}, {"18B00>", 1841},
    {"19000>", 2009}, {"20000>", 1686}, {"20B00>", 2146}, {"21000>", 694},  {"22000>", 2077},
    {"23000>", 1054}, {"24000>", 2126}, {"26000>", 1558}, {"DID00>", 672},
};

// The blanks between a page's body and its closing tag.
std::size_t trailerOf(const std::string& tag) {
  if (tag == "01000>") return 198;
  if (tag == "26000>") return 115;
  return 200;
}

constexpr std::size_t kOpening = 17 + 311;
const std::string kClosing = "</T200020190A0000>";

// One record of the file: its tag, its sheet indicator and where it starts.
struct Record {
  std::string tag;
  char sheet;
  std::size_t at;
};

class SubmissionWholeTest : public testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    platform::Table& empre = store::areas()["EMPRE"];
    ASSERT_TRUE(empre.seek(static_cast<double>(taxentry::testing::kCompany)));
    ASSERT_TRUE(empre.lockRecord());
    empre.put("NIF", "B12345674");
    empre.put("NOMBRE", "Peña Ibáñez y Garçon, S.L."_cp);
    empre.put("PERIODO", "0");
    empre.put("CNAE", "4761");
    empre.put("TELEFONO", "928123456");
    empre.put("PERINI", platform::Date::fromYmd(2019, 1, 1));
    empre.put("PERFIN", platform::Date::fromYmd(2019, 12, 31));
    empre.unlockAll();
    store::runState().MFECHA = platform::Date::fromYmd(2020, 7, 20);
    fs::create_directories(folder.path() / "VUZE19");
  }

  // Values on every page, with no page flag set: regime "1", no deductions, group, reserve,
  // merger or joint taxation.
  void fillCommon() {
    store::WorkingSet& ws = store::workingSet();
    ws.M_REGTRIBU = "1";
    for (int k = 1; k <= 21; ++k) ws.A_ACTI1[k - 1] = platform::Money::fromCents(k * 10001);
    for (int k = 1; k <= 32; ++k) ws.A_PASI1[k - 1] = platform::Money::fromCents(k * 20003);
    for (int k = 1; k <= 50; ++k) ws.A_RESU1[k - 1] = platform::Money::fromCents(-(k * 307));
    ws.A_DIST1[0] = 40000.00_eur;
    ws.A_DIST1[3] = 1200.00_eur;
    ws.A_DIST1[4] = 800.00_eur;
    ws.A_DIST2[4] = 500.00_eur;
    std::vector<store::SectionValues> ec(4);
    ec[0][1] = 1500.25_eur;
    ec[2][0] = 3000.00_eur;
    ec[2][3] = 40000.00_eur;
    ec[3][40] = -120.00_eur;
    store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "EC", ec);
    write("I3", {record({{1, "1"}, {8, "2"}, {11, "+"}, {15, "  12.5"}, {27, "     3"}})});
    write("BA", {record({{1, "9121000418450200051332"}, {36, "+"}})});
    // The administrator, then six partners (one represented): page 2 takes five a sheet.
    std::vector<std::string> i4 = {
        record({{1, "12345678Z"}, {11, "GARCIA LOPEZ, MARIA"}, {48, "+"}}),
        record({{1, "05-03-19"}, {11, "CONSEJERA DELEG"}}),
    };
    for (int n = 1; n <= 6; ++n) {
      const std::string d = std::to_string(n);
      i4.push_back(record(
          {{1, "1234567" + d + "X"}, {11, "SOCIO " + d}, {46, "F"}, {47, n == 2 ? "R" : d}}));
      i4.push_back(record({}));
    }
    write("I4", i4);
    write("P1", {record({{1, "B11111111"},
                         {11, "PARTICIPADA UNO"},
                         {46, "ES"},
                         {48, "   1000.50"},
                         {58, "  25.5"}})});
    write("P2", {record({{1, "A7654321"},
                         {11, "TITULAR UNO"},
                         {40, "05"},
                         {42, "    300.00"},
                         {52, " 40.25"}})});
    set("A1", 3, 40000.00_eur);
    set("A1", 4, 10000.00_eur);
    set("A6", 5, 900.00_eur);
    set("A6", 6, 400.00_eur);
    set("A6", 9, 300.00_eur);
    set("A6", 11, 100.00_eur);
    set("A6", 27, 6000.00_eur);
    set("A6", 42, 44000.00_eur);
    set("L1", 3, 44000.00_eur);
    set("L1", 9, 25.00_eur);
    set("L1", 10, 11000.00_eur);
    set("L1", 22, 11000.00_eur);
    set("L5", 6, 9000.00_eur);
    set("L5", 21, 9000.00_eur);
    set("L6", 4, 100.00_eur);
  }

  // Every flag that makes a page conditional, with the sections those pages read: the
  // transparency regime with twelve members, the Canary reserve, deductions 1 to 7, a tax
  // group, a merger and joint taxation with the foral territories (50, 30 and 20 per cent of
  // 9,000.00, which split without a remainder).
  void fillAllOn() {
    fillCommon();
    store::WorkingSet& ws = store::workingSet();
    ws.M_REGTRIBU = "3";
    ws.M_TIPOTRAN = "3";
    ws.M_RESITRAN = 90_dec;
    ws.M_RESERCAN = "+";
    ws.M_REGGRUPO = "+";
    ws.M_REGFUSIO = "+";
    ws.M_REGCONJU = "+";
    for (std::string& flag : ws.M_REGDEDU) flag = "+";
    set("TR", 3, 100000.00_eur);
    set("TR", 6, 20000.00_eur);
    set("TR", 10, 80000.00_eur);
    set("TR", 11, 5000.00_eur);
    set("TR", 12, 3000.00_eur);
    set("TR", 13, 2000.00_eur);
    setDeductionFigures();
    // The base imputed to the members, with its withholdings.
    set("A6", 3, 50000.00_eur);
    for (int n = 7; n <= 10; ++n) set("T2", n, platform::Money::fromCents(n * 100 + 1));
    set("T2", 15, 150.00_eur);
    set("T2", 11, 44000.00_eur);
    set("T2", 3, 25.00_eur);
    set("T2", 19, 75.00_eur);
    set("CO", 3, 321.00_eur);
    std::vector<std::string> members;
    for (int k = 1; k <= 12; ++k) {
      const std::string d = std::to_string(k % 10);
      members.push_back(record({{1, "8765432" + d + "B"},
                                {11, "MIEMBRO " + std::to_string(k)},
                                {40, "35"},
                                {52, k == 12 ? " 12.0000" : "  8.0000"},
                                {60, "F"},
                                {61, "R"}}));
    }
    write("T1", members);
    std::string group(78, ' ');
    group.replace(0, 18, "A12345678B87654321");
    group.replace(66, 12, "          42");
    write("GR", {group, std::string(78, ' ')});
    write("FU", {record({{1, "F"}, {2, "B33333333"}, {11, "ABSORBIDA SL"}, {64, "    15000.00"}}),
                 record({{2, "A44444444"}, {11, "ABSORBENTE SA"}})});
  }

  fs::path file() const { return folder.path() / "AEAT" / "200" / "20019007.SOC"; }

  // The file F_CREAFICH writes for the choice, run from the working folder under the root.
  std::string written(std::string_view choice) {
    const shell::testing::InFolder here(folder.path() / "VUZE19");
    std::string failure;
    EXPECT_TRUE(F_CREAFICH(choice, failure)) << failure;
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The records between the envelope's parts, each checked for its framing: "<T200", a known
  // tag, the sheet indicator, the trailing blanks and the closing tag at its record's length.
  static std::vector<Record> records(const std::string& bytes) {
    std::vector<Record> out;
    std::size_t at = kOpening;
    while (at < bytes.size() && bytes.compare(at, 3, "</T") != 0) {
      EXPECT_EQ(bytes.substr(at, 5), "<T200") << "record at " << at;
      const std::string tag = bytes.substr(at + 5, 6);
      const auto length = kRecordLength.find(tag);
      if (length == kRecordLength.end()) {
        ADD_FAILURE() << "unknown tag " << tag << " at " << at;
        break;
      }
      const std::size_t end = at + length->second;
      const std::size_t trailer = trailerOf(tag);
      EXPECT_EQ(bytes.substr(end - 12 - trailer, trailer), std::string(trailer, ' ')) << tag;
      EXPECT_EQ(bytes.substr(end - 12, 12), "</T200" + tag) << tag << " at " << at;
      out.push_back({tag, bytes[at + 11], at});
      at = end;
    }
    EXPECT_EQ(bytes.substr(std::min(at, bytes.size())), kClosing);
    return out;
  }

  static std::string sequence(const std::vector<Record>& rs) {
    std::string out;
    for (const Record& r : rs) out += r.tag.substr(0, 3) + (r.sheet == ' ' ? "" : "C") + " ";
    return out;
  }

  static void expectOneAsciiLine(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c >= 32 && c < 127) continue;
      EXPECT_TRUE(c == 209 || c == 199) << "byte " << int(c) << " at " << i;
    }
  }
};

TEST_F(SubmissionWholeTest, EveryFlagOnWritesEveryPageWithFurtherSheets) {
  fillAllOn();
  const struct {
    const char* choice;
    const char* equity;  // page 1 position 211
    const char* pages;
  } cases[] = {
      {"P ", "0",
       "010 020 020C 030 040 050 060 070 080 120 130 140 14B 150 160 16B 170 180 18B 190 200 "
       "20B 210 220 230 240 240C 260 DID "},
      {"E ", "3",
       "010 020 020C 030 040 050 060 070 080 100 110 120 130 140 14B 150 160 16B 170 180 18B "
       "190 200 20B 210 220 230 240 240C 260 DID "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    const std::string bytes = written(c.choice);
    ASSERT_GT(bytes.size(), kOpening + kClosing.size());
    EXPECT_EQ(bytes.substr(0, 17), "<T200020190A0000>");
    EXPECT_EQ(bytes.substr(17, 311), fileOpening().substr(17));
    expectOneAsciiLine(bytes);
    const std::vector<Record> rs = records(bytes);
    EXPECT_EQ(sequence(rs), c.pages);
    std::size_t total = kOpening + kClosing.size();
    for (const Record& r : rs) total += kRecordLength.at(r.tag);
    EXPECT_EQ(bytes.size(), total);
    // The choice at page 1 position 211 ("3" with the changes in equity); the company's name with
    // its Ñ and Ç in the agency's bytes and the accented letters blanked.
    ASSERT_FALSE(rs.empty());
    EXPECT_EQ(bytes.substr(rs[0].at + 210, 1), c.equity);
    EXPECT_EQ(bytes.substr(rs[0].at + 13, 9), "B12345674");
    EXPECT_EQ(bytes.substr(rs[0].at + 22, 28),
              "PE\xD1"
              "A IB \xD1"
              "EZ Y GAR\xC7"
              "ON, S.L.  ");
    // Each further sheet carries the rest of its list: partner 6, members 11 and 12.
    for (const Record& r : rs) {
      if (r.sheet != 'C') continue;
      const std::string sheet = bytes.substr(r.at, kRecordLength.at(r.tag));
      if (r.tag == "02000>") {
        EXPECT_NE(sheet.find("SOCIO 6"), std::string::npos);
        EXPECT_EQ(sheet.find("SOCIO 5"), std::string::npos);
      } else {
        EXPECT_NE(sheet.find("MIEMBRO 11"), std::string::npos);
        EXPECT_NE(sheet.find("MIEMBRO 12"), std::string::npos);
        EXPECT_EQ(sheet.find("MIEMBRO 10"), std::string::npos);
      }
    }
  }
}

TEST_F(SubmissionWholeTest, EveryFlagOffLeavesOutTheConditionalPages) {
  fillCommon();
  const std::string bytes = written("P ");
  expectOneAsciiLine(bytes);
  EXPECT_EQ(sequence(records(bytes)),
            "010 020 020C 030 040 050 060 070 080 120 130 140 14B 190 200 DID ");
}

TEST_F(SubmissionWholeTest, TheFullFileMatchesTheExpectedFileByteForByte) {
  fillAllOn();
  const std::string actual = written("E ");
  const fs::path expectedFile =
      fs::path(MX_SOURCE_DIR) / "tests" / "taxoutput" / "expected" / "whole_submission.SOC";
  std::ifstream ex(expectedFile, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(ex), {}};
  if (actual == expected) return;
  const fs::path kept = fs::path(::testing::TempDir()) / "whole_submission.actual.SOC";
  std::ofstream(kept, std::ios::binary) << actual;
  ADD_FAILURE() << "the file differs from " << expectedFile << "; this run's file is " << kept;
  // Where they part, and in which record.
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  const std::size_t record = actual.rfind("<T200", i);
  ADD_FAILURE() << "first difference at byte " << i << ", in the record at " << record << " ("
                << actual.substr(record == std::string::npos ? 0 : record, 12) << ")";
  EXPECT_EQ(actual.size(), expected.size());
}

}  // namespace
}  // namespace mx::taxoutput
