// Page 1 of the submission file on a declaration with distinct values in every text and slot it
// reads; the expected positions are those of the page's layout.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "page_source.h"
#include "platform/cp850.h"
#include "taxoutput/submission_file.h"
#include "taxoutput/submission_pages.h"

using namespace mx::platform;
using namespace mx::platform::literals;
using namespace mx::shell;
using namespace mx::taxoutput;
using mx::store::SectionValues;
using mx::store::WorkingSet;
using mx::taxoutput::testing::MapSource;

namespace {

// A 78-character line with the texts at their 1-based positions.
std::string line(std::initializer_list<std::pair<int, std::string_view>> parts) {
  // Writes page 1 from a fixture with distinct texts, working-set codes and L5 and L1 slots, and
  // compares the record with the layout. line builds 78-character text lines at 1-based columns
  // for the I3, BA and I4 sections. record wraps kPage1 in a SubmissionPage and strips the file
  // opening and closing. The other tests call fillPage directly to check the declaration letter,
  // the choice digit at 211 and the overflow of the phone field.
  std::string out(78, ' ');
  for (const auto& [at, text] : parts)
    out.replace(static_cast<std::size_t>(at - 1), text.size(), text);
  return out;
}

struct Page1Test : ::testing::Test {
  WorkingSet ws;
  MapSource source;
  PageData data{ws, source};

  void SetUp() override {
    ws.M_REGTRIBU = "3";
    ws.M_TIPOTRAN = "5";
    // The trailing spaces of NIF and TELEFONO do not reach the record: positions 14 and 130 hold
    // the trimmed texts.
    data.company.NIF = "B12345674 ";
    data.company.NOMBRE = "Peña Ibáñez, S.L."_cp;
    data.company.PERINI = Date::fromYmd(2019, 1, 1);
    data.company.PERFIN = Date::fromYmd(2019, 12, 31);
    data.company.PERIODO = "0";
    data.company.CNAE = "6201";
    data.company.TELEFONO = "912345678 ";
    data.choice = "E ";
    data.today = Date::fromYmd(2020, 6, 15);
    data.reference = fileReference(7);
    source.lines["I3"] = {line(
        {{1, "3"}, {8, "2"}, {11, "+"}, {15, "  12.5"}, {27, "     3"}, {47, "+"}, {53, "1"}})};
    source.lines["BA"] = {line({{1, "2100"}, {23, " 98765432101"}, {36, "+"}})};
    // People take two lines each: name, NIF and a mark, then date and role. The two marked at
    // column 48 are expected at 376 and 441, and the one marked at column 49 at 338.
    source.lines["I4"] = {
        line({{1, "12345678Z"}, {11, "GARCÍA LÓPEZ, MARÍA DEL CARMEN"_cp}, {48, "+"}}),
        line({{1, "05-03-19"}, {11, "CONSEJERA DELEG"}}),
        line({{1, " X1234567L"}, {11, "Ramos Pi, Juan"}, {49, "+"}}),
        line({}),
        line({{11, "SOLA, ANA"}, {48, "+"}}),
        line({}),
    };
    SectionValues l5{}, l1{};
    // With the BA mark at column 36, the positive 500 in slot 18 makes position 13 "I".
    l5[18] = 500.00_eur;
    l1[0] = -5.00_eur;
    source.numbers["L5"] = {l5};
    source.numbers["L1"] = {l1};
  }

  std::string record() {
    // Built by hand with tag 01000>, so the record opens with "<T20001000> ".
    const SubmissionPage page{"1 ", "01000>", 198, nullptr, &kPage1};
    std::string bytes, failure;
    EXPECT_TRUE(submissionBytes({&page, 1}, data, bytes, failure)) << failure;
    return bytes.substr(fileOpening().size(),
                        bytes.size() - fileOpening().size() - fileClosing().size());
  }
};

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(width, ' ');
  return out;
}

TEST_F(Page1Test, EveryValueAtItsPosition) {
  const std::string r = record();
  // 954 = 943 + 11, with the 12-character closing tag at 943.
  ASSERT_EQ(r.size(), 954u);
  // In the I4 texts, names are upper-cased with their accented letters as spaces, the first name
  // fills 36 characters at 376, the date 05-03-19 becomes 20190305, and the role is cut to 12
  // characters.
  struct Case {
    int position;
    std::string text;
  } cases[] = {
      {1, "<T20001000> "},
      {13, "I"},
      {14, "B12345674"},
      {23, padded("PE\xD1"
                  "A IB \xD1"
                  "EZ, S.L.",
                  80)},
      {103, "20190A2019010120191231"},
      {125, "0"},
      {126, "6201"},
      {130, "912345678"},
      {139, "000000000"},
      {148, "0000000000000"},
      {161, "000100000100"},
      {173, "1000000000"},
      {183, "000000000000"},
      {195, "0010000010000"},
      {208, "00333000"},
      {216, std::string(90, ' ')},
      {306, "000001250000000300"},
      {324, "00098765432101"},
      {338, padded("RAMOS PI, JUAN", 21) + "X1234567L"},
      {368, "00000000"},
      {376, padded("GARC A L PEZ, MAR", 18) + padded("A DEL CARMEN", 18) + "12345678Z" +
                "20190305" + "CONSEJERA DE"},
      {441, padded("SOLA, ANA", 36) + std::string(9, ' ') + "00000000" + std::string(12, ' ')},
      {506, std::string(45, ' ') + "00000000" + std::string(12, ' ')},
      {571, std::string(21, ' ')},
      {592, "AEAT 200 20019007.SO"},
      {612, padded("GARC A L PEZ, MAR A DEL CARMEN", 50)},
      {662, "912345678000000000"},
      {680, std::string(63, ' ')},
      {743, "11"},
      {745, std::string(198, ' ')},
      {943, "</T20001000>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(r.substr(static_cast<std::size_t>(c.position - 1), c.text.size()), c.text)
        << "position " << c.position;
}

TEST_F(Page1Test, DeclarationTypeFromTheResultAndTheBankRecord) {
  struct Case {
    Money result;
    std::string bank;  // "" for no BA record; else BA:36-37
    char type;
  } cases[] = {
      {0.00_eur, "++", 'N'}, {-1.00_eur, " +", 'R'}, {-1.00_eur, "  ", 'D'}, {-1.00_eur, "", ' '},
      {1.00_eur, "+ ", 'I'}, {1.00_eur, "  ", 'U'},  {1.00_eur, "", ' '},
  };
  for (const auto& c : cases) {
    // A fresh working set, source and PageData, so company fields and the choice are unset; only
    // L5 and BA feed the letter at body[0], position 13.
    WorkingSet w;
    MapSource s;
    SectionValues l5{};
    l5[18] = c.result;
    s.numbers["L5"] = {l5};
    // The two marks go to columns 36 and 37.
    if (!c.bank.empty()) s.lines["BA"] = {line({{36, c.bank}})};
    PageData d{w, s};
    std::string body;
    ASSERT_EQ(fillPage(kPage1, d, body), std::nullopt);
    EXPECT_EQ(body[0], c.type) << c.result << " bank '" << c.bank << "'";
  }
}

TEST_F(Page1Test, ChoiceEAndPDifferAtPosition211) {
  data.choice = "P ";
  // Index 210 is position 211: choice "P " writes 0 and choice "E " writes 3.
  EXPECT_EQ(record()[210], '0');
  data.choice = "E ";
  EXPECT_EQ(record()[210], '3');
}

TEST_F(Page1Test, APhoneNumberTooLongStopsThePageAtItsField) {
  // Ten digits with no trailing space, one more than the nine positions 130 to 138 hold.
  data.company.TELEFONO = "9123456789";
  std::string body;
  // Instead of nullopt, fillPage returns the field's 1-based position and the value that did not
  // fit.
  const auto overflow = fillPage(kPage1, data, body);
  ASSERT_TRUE(overflow.has_value());
  EXPECT_EQ(overflow->position, 130);
  EXPECT_EQ(overflow->value, "9123456789");
}

}  // namespace
