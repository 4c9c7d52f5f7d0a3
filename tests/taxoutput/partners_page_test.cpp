// Page 2 of the submission file: partners, holdings and holders at the positions of the layout,
// and the further sheets a list that overflows its room asks for.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "taxoutput/submission_file.h"
#include "taxoutput/submission_pages.h"

using namespace mx::platform;
using namespace mx::shell;
using namespace mx::taxoutput;
using mx::store::SectionValues;
using mx::store::WorkingSet;

namespace {

// Serves text sections only. Every numeric query returns no records, and a code missing from lines
// returns an empty list.
class MapSource : public mx::store::SectionSource {
 public:
  std::map<std::string, std::vector<std::string>, std::less<>> lines;
  std::vector<SectionValues> numeric(std::string_view) override { return {}; }
  std::vector<std::string> text(std::string_view code) override {
    const auto it = lines.find(code);
    return it == lines.end() ? std::vector<std::string>{} : it->second;
  }
};

// Builds a 78-character text record, writing each piece over the blanks from its 1-based position.
// A piece running past column 78 makes the record longer instead of being cut, and a position
// below 1 or beyond 79 throws.
std::string line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string out(78, ' ');
  for (const auto& [at, text] : parts)
    out.replace(static_cast<std::size_t>(at - 1), text.size(), text);
  return out;
}

// Cuts the text or pads it with blanks to exactly width characters, the shape of a fixed text
// field in a sheet.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Length of one page-2 sheet: the 12-character closing tag starts at position 2277, so 2276 + 12 =
// 2288.
constexpr std::size_t kRecord = 2288;

struct Page2Test : ::testing::Test {
  WorkingSet ws;
  MapSource source;
  PageData data{ws, source};

  // Each partner takes two I4 records, and the second is left blank. The code at column 47 shows
  // up as the digit after F: 'R' is expected as 1 and '1' as 0.
  void addPartner(int n, char code) {
    const std::string d = std::to_string(n);
    source.lines["I4"].push_back(line(
        {{1, "1234567" + d + "X"}, {11, "SOCIO " + d}, {46, "F"}, {47, std::string(1, code)}}));
    source.lines["I4"].push_back(line({}));
  }
  // The administrator record, marked '+' at column 48, fills no partner row. Added first, it still
  // leaves partner 1 at the head of the sheet; added after five partners, it alone calls for a
  // further sheet.
  void addAdministrator() {
    source.lines["I4"].push_back(line({{1, "99999999R"}, {11, "ADMINISTRADOR"}, {48, "+"}}));
    source.lines["I4"].push_back(line({}));
  }

  // Writes page 2 on its own, and since its condition is null it is always written. Stripping the
  // file's opening and closing leaves only the sheets, kRecord characters each. A failure is
  // reported, but the test goes on with whatever bytes were made.
  std::string records() {
    const SubmissionPage page{"2 ", "02000>", 200, nullptr, &kPage2};
    std::string bytes, failure;
    EXPECT_TRUE(submissionBytes({&page, 1}, data, bytes, failure)) << failure;
    return bytes.substr(fileOpening().size(),
                        bytes.size() - fileOpening().size() - fileClosing().size());
  }
};

// The empty forms of unused rows: a partner row is 70 characters with a 0 at its eleventh, a
// holding row is 290 with 243 zeros after 47 blanks, and a holder row is 78.
std::string emptyPartner() {
  return std::string(10, ' ') + "0" + std::string(59, ' ');
}
std::string emptyHolding() {
  return std::string(47, ' ') + std::string(243, '0');
}
std::string emptyHolder() {
  return std::string(15, ' ') + "0" + std::string(40, ' ') + std::string(22, '0');
}

// A sheet holds five partners at 70-character steps from 13 and three holdings at 290-character
// steps from 363. So the sixth partner and the fourth holding move to the second sheet. The
// percentage 25.5 is written as 02550.
TEST_F(Page2Test, SixPartnersFourHoldingsGiveASecondSheet) {
  addAdministrator();
  for (int n = 1; n <= 6; ++n) addPartner(n, n == 2 ? 'R' : '1');
  for (int n = 1; n <= 4; ++n)
    source.lines["P1"].push_back(line({{1, "B1111111" + std::to_string(n)},
                                       {11, "PARTICIPADA " + std::to_string(n)},
                                       {46, "ES"},
                                       {48, "   1000.50"},
                                       {58, "  25.5"}}));
  source.lines["P2"] = {line({{1, "A7654321"},
                              {11, "TITULAR UNO"},
                              {40, "05"},
                              {42, "    300.00"},
                              {52, " 40.25"},
                              {58, "1"},
                              {59, "X"},
                              {60, " 12.50"},
                              {66, "  7.25"}})};

  const std::string r = records();
  ASSERT_EQ(r.size(), 2 * kRecord);
  const std::string first = r.substr(0, kRecord), second = r.substr(kRecord);
  const auto at = [](const std::string& rec, int position, std::size_t width) {
    return rec.substr(static_cast<std::size_t>(position - 1), width);
  };

  EXPECT_EQ(at(first, 1, 12), "<T20002000> ");
  EXPECT_EQ(at(first, 13, 70), "12345671XF0" + padded("SOCIO 1", 40) + std::string(19, ' '));
  EXPECT_EQ(at(first, 83, 11), "12345672XF1");
  EXPECT_EQ(at(first, 293, 11), "12345675XF0");
  EXPECT_EQ(at(first, 363, 290), "B11111111" + std::string(6, ' ') + padded("PARTICIPADA 1", 30) +
                                     "ES" + "02550" + "00000000000100050" + "00000000000100050" +
                                     std::string(204, '0'));
  EXPECT_EQ(at(first, 943, 15), "B11111113      ");
  // The totals on the first sheet cover all four holdings, 4 × 1000.50 = 4002.00, while the second
  // sheet's totals are zeros.
  EXPECT_EQ(at(first, 1233, 34),
            "00000000000400200"
            "00000000000400200");
  EXPECT_EQ(at(first, 1267, 136), std::string(136, '0'));
  // The holder's 300.00 becomes 30000 cents in 17 digits and 40.25 the five digits 04025. The pair
  // 12.50 and 7.25, from columns 60 and 66, appears at 1871 as 01250 and 00725.
  EXPECT_EQ(at(first, 1403, 78), "0A7654321" + std::string(6, ' ') + "11" +
                                     padded("TITULAR UNO", 37) + "05" + "00000000000030000" +
                                     "04025");
  EXPECT_EQ(at(first, 1481, 78), emptyHolder());
  EXPECT_EQ(at(first, 1871, 10), "0125000725");
  EXPECT_EQ(at(first, 1881, 396), std::string(396, ' '));
  EXPECT_EQ(at(first, 2277, 12), "</T20002000>");

  // The further sheet has C after the tag. Its partner, holding and holder rows that are not
  // filled take the empty forms.
  EXPECT_EQ(at(second, 1, 12), "<T20002000>C");
  EXPECT_EQ(at(second, 13, 11), "12345676XF0");
  EXPECT_EQ(at(second, 83, 70), emptyPartner());
  EXPECT_EQ(at(second, 363, 15), "B11111114      ");
  EXPECT_EQ(at(second, 653, 290), emptyHolding());
  EXPECT_EQ(at(second, 1233, 34), std::string(34, '0'));
  EXPECT_EQ(at(second, 1403, 78), emptyHolder());
  EXPECT_EQ(at(second, 1871, 10), "0000000000");
}

// Five partners fill the first sheet exactly, yet the administrator record after them still makes
// a second sheet. That sheet's five partner rows are all empty, and its C is the twelfth
// character.
TEST_F(Page2Test, AnyRecordAfterTheFifthPartnerMakesAFurtherSheet) {
  for (int n = 1; n <= 5; ++n) addPartner(n, '1');
  addAdministrator();
  const std::string r = records();
  ASSERT_EQ(r.size(), 2 * kRecord);
  EXPECT_EQ(r.substr(kRecord + 11, 1), "C");
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(r.substr(kRecord + 12 + static_cast<std::size_t>(row) * 70, 70), emptyPartner());
}

TEST_F(Page2Test, EmptyListsGiveOneSheetOfEmptyRows) {
  const std::string r = records();
  ASSERT_EQ(r.size(), kRecord);
  EXPECT_EQ(r.substr(12, 70), emptyPartner());
  EXPECT_EQ(r.substr(362, 290), emptyHolding());
  EXPECT_EQ(r.substr(1402, 78), emptyHolder());
  EXPECT_EQ(r.substr(1870, 10), "0000000000");
}

// With M_REGTRIBU 9 the partner's second I4 record is read. Its text from column 39 is uppercased
// and cut to 17 characters, then followed by the two characters from column 37, at offset 51 of
// the first partner row.
TEST_F(Page2Test, AttributionRegimeAddsTheSecondRecordsFields) {
  ws.M_REGTRIBU = "9";
  addPartner(1, '1');
  source.lines["I4"][1] = line({{37, "AB"}, {39, "Dato atribuido"}});
  const std::string r = records();
  EXPECT_EQ(r.substr(12 + 51, 19), padded("DATO ATRIBUIDO", 17) + "AB");
}

}  // namespace
