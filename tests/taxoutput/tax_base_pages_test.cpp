// Pages 12, 13, 14 and 4B of the submission file: the corrections, the tax base and the
// liquidation at the positions of their layouts, their totals, the fields that depend on the
// regime, missing sections and a rate too wide for its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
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
using mx::taxoutput::testing::amount;
using mx::taxoutput::testing::MapSource;

namespace {

// A run of `count` amount fields, each 17 characters of '0': the layouts place amounts 17
// positions apart (13, 30, 47 ...), so zeroAmounts(4) checks four neighbouring fields at once.
std::string zeroAmounts(int count) {
  return std::string(static_cast<std::size_t>(17 * count), '0');
}

// What the body holds from a position of the layout on; the body starts at position 13.
struct At {
  // In the layout's numbering, where the body's first character is position 13, so position 13 is
  // index 0 of the body and position 30 is index 17.
  int position;
  std::string text;
};

// Each case compares only as many characters as its text holds, so one case may cover a single
// character, one field or several fields; the page name and position label any mismatch.
void expectAt(const std::string& body, const std::vector<At>& cases, const std::string& page) {
  for (const At& c : cases)
    EXPECT_EQ(body.substr(static_cast<std::size_t>(c.position - 13), c.text.size()), c.text)
        << page << " position " << c.position;
}

// Each test sets the working-set values the pages read (A_DIST1, M_REGTRIBU, M_TIPOTRAN) in ws and
// the section records, keyed by code, in source; body() then reads both through a PageData.
struct TaxBasePagesTest : ::testing::Test {
  WorkingSet ws;
  MapSource source;

  // Field n of the section holds sign * (base + 1.01 n): distinct in every section and field,
  // with cents, so that a field read from the wrong place shows.
  void fill(const std::string& code, std::int64_t base, int sign = 1) {
    // Value-initialised, so a field that the loop below does not reach stays zero.
    SectionValues record{};
    // Field n goes to slot n − 3; with base 1,000,000 cents, A1 field 4 is 1,000,000 + 404 =
    // 1,000,404 cents, the amount that page 12 expects at position 30.
    for (int n = 3; n <= 72; ++n)
      record[static_cast<std::size_t>(n - 3)] = Money::fromCents(sign * (base + 101 * n));
    // Replaces any earlier records of the code with exactly this one record.
    source.numbers[code] = {record};
  }
  void fillCorrections() {
    fill("A1", 1'000'000);
    fill("A2", 2'000'000);
    fill("A3", 3'000'000, -1);
    fill("A4", 4'000'000);
    fill("A5", 5'000'000);
    fill("A6", 6'000'000);
  }
  // L1 has base 0, so its field n is just 101 n cents: field 9 is 909 and is written as "0909" at
  // position 183, and field 22 is amount(2222) at 374; L2 is negative.
  void fillLiquidation() {
    fill("A6", 6'000'000);
    fill("L1", 0);
    fill("L2", 2'000'000, -1);
    fill("L4", 4'000'000);
    fill("L5", 5'000'000);
    fill("L7", 7'000'000);
  }
  // resize(1) makes the first record when the code has none, all zeros, and keeps an existing one,
  // so a field can be set before or after fill.
  void setField(const std::string& code, int n, Money value) {
    source.numbers[code].resize(1);
    source.numbers[code][0][static_cast<std::size_t>(n - 3)] = value;
  }

  // fillPage returns std::nullopt on success; any other result fails the test, but the body is
  // still returned.
  std::string body(const PageTable& table) {
    PageData data(ws, source);
    std::string out;
    EXPECT_EQ(fillPage(table, data, out), std::nullopt);
    return out;
  }
};

// fillCorrections gives every A section one record, with A3 negative; only page 12's layout
// decides which of their fields reach the body.
TEST_F(TaxBasePagesTest, Page12CorrectionsOfA1ToA3AtTheirPositions) {
  fillCorrections();
  // Element 0's 12,345.67 is the value expected at position 13 (amount(1'234'567)); element 1's
  // 999.99 appears at none of the positions checked below.
  ws.A_DIST1[0] = 12345.67_eur;
  ws.A_DIST1[1] = 999.99_eur;  // only element 1 is the accounting result
  const std::string b = body(kPage12);
  // The body alone, without the 12-character tags and the 200 blanks that the file record adds
  // around it.
  ASSERT_EQ(b.size(), 1599u);
  // Position 64 is position 13 plus A1 field 4 (at 30) minus A1 field 24 (at 47): 1,234,567 +
  // 1,000,404 − 1,002,424 = 1,232,547 cents; the A3 amounts come out negative because fill gave A3
  // the sign −1.
  expectAt(b,
           {
               {13, amount(1'234'567)},    {30, amount(1'000'404)},
               {47, amount(1'002'424)},    {64, amount(1'234'567 + 1'000'404 - 1'002'424)},
               {81, zeroAmounts(2)},       {115, "1"},
               {116, amount(1'000'505)},   {133, amount(1'002'525)},
               {218, zeroAmounts(2)},      {337, amount(1'003'030)},
               {354, zeroAmounts(1)},      {371, amount(1'001'111)},
               {558, amount(1'003'636)},   {575, amount(2'000'404)},
               {592, amount(2'002'424)},   {609, zeroAmounts(4)},
               {677, amount(2'000'505)},   {694, amount(2'002'525)},
               {711, zeroAmounts(6)},      {813, amount(2'000'606)},
               {932, amount(2'002'929)},   {949, amount(2'003'030)},
               {966, zeroAmounts(1)},      {983, amount(2'001'111)},
               {1051, amount(2'001'515)},  {1068, amount(2'003'535)},
               {1085, amount(2'001'616)},  {1136, amount(2'003'838)},
               {1153, zeroAmounts(4)},     {1221, amount(-3'000'404)},
               {1238, amount(-3'002'424)}, {1255, zeroAmounts(2)},
               {1340, amount(-3'002'626)}, {1357, zeroAmounts(1)},
               {1374, amount(-3'000'707)}, {1510, amount(-3'001'111)},
               {1527, amount(-3'001'212)}, {1561, amount(-3'003'333)},
               {1595, amount(-3'003'434)},
           },
           "page 12");
}

TEST_F(TaxBasePagesTest, Page13CorrectionsOfA3ToA6AndTheTaxBase) {
  fillCorrections();
  const std::string b = body(kPage13);
  ASSERT_EQ(b.size(), 1547u);
  // A6 field n is 60,000 + 1.01 n: each sum of k fields is k * 6,000,000 + 101 * (the sum of
  // the field numbers, with the signs of the layout) cents.
  expectAt(b,
           {
               {13, amount(-3'001'515)},
               {30, amount(-3'003'535)},
               {132, amount(-3'003'838)},
               {149, zeroAmounts(2)},
               {183, amount(4'000'404)},
               {200, amount(4'002'424)},
               {217, amount(4'000'505)},
               {234, amount(4'000'606)},
               {387, amount(4'003'030)},
               {404, zeroAmounts(4)},
               {472, amount(4'001'111)},
               {489, amount(4'003'131)},
               {506, amount(6'002'020)},
               {523, amount(6'003'030)},
               {540, zeroAmounts(2)},
               {795, amount(4'003'838)},
               {812, amount(5'002'424)},
               {829, zeroAmounts(2)},
               {863, amount(5'000'505)},
               {931, amount(6'002'929)},
               {948, amount(6'001'717)},
               {965, amount(6'001'818)},
               {982, amount(5'000'707)},
               {1016, zeroAmounts(1)},
               {1118, amount(5'003'030)},
               {1135, zeroAmounts(2)},
               {1169, amount(5'001'111)},
               {1203, zeroAmounts(4)},
               {1271, amount(5'001'212)},
               {1288, amount(5'003'232)},
               {1339, zeroAmounts(5)},
               {1424, amount(5 * 6'000'000 + 101 * (42 + 6 + 32 + 44 + 27 - 11 - 35 - 47 - 51 + 12 +
                                                    36 + 48 + 52))},
               {1441, zeroAmounts(2)},
               {1475, amount(3 * 6'000'000 + 101 * (6 + 32 + 44))},
               {1492, amount(6'002'727)},
               {1509, amount(6'000'000 + 101 * (42 - 11 - 35 - 47 - 51 + 12 + 36 + 48 + 52))},
               {1526, amount(4 * 6'000'000 + 101 * (11 + 35 + 47 + 51))},
               {1543, amount(4 * 6'000'000 + 101 * (12 + 36 + 48 + 52))},
           },
           "page 13");
}

// One cent in every field of every correction section: each total is the number of fields it
// adds, so a field added outside its range, or an exception not left out, changes it.
TEST_F(TaxBasePagesTest, Page13TotalsAddTheirRangesWithTheirExceptions) {
  struct Case {
    bool a6;
    std::int64_t increases, decreases;
  };
  // Increases: A1 5-16 (12), A2 4-18 but 10 (14), A3 4-18 (15), A4 4-18 (15), A5 5-12 (8), A6
  // 20 and 17. Decreases: A1 25-36 (12), A2 24-38 but 31, 32, 34, 36, 37 (10), A3 24-38 but 31,
  // 32 (13), A4 24-38 but 25 (14), A5 24-32 (9), A6 30, 29 and 18.
  const Case cases[] = {{true, 66, 61}, {false, 64, 58}};
  // source is cleared on each pass, so the case without A6 does not keep the A6 record of the case
  // before it.
  for (const Case& c : cases) {
    source.numbers.clear();
    SectionValues ones{};
    // Every slot holds one cent, so each total is a count of fields in cents: with A6, 12 + 14 +
    // 15 + 15 + 8 + 2 = 66 increases and 12 + 10 + 13 + 14 + 9 + 3 = 61 decreases.
    ones.fill(Money::fromCents(1));
    for (const char* code : {"A1", "A2", "A3", "A4", "A5"}) source.numbers[code] = {ones};
    if (c.a6) source.numbers["A6"] = {ones};
    const std::string b = body(kPage13);
    expectAt(b, {{1305, amount(c.increases)}, {1322, amount(c.decreases)}},
             c.a6 ? "with A6" : "without A6");
  }
}

TEST_F(TaxBasePagesTest, WithoutCorrectionSectionsOnlyTheAccountingResultIsWritten) {
  ws.A_DIST1[0] = -0.01_eur;
  // With no sections, every field of the page is written as '0's, so the expected body starts as
  // all '0' and only positions 13, 64 and 115 differ.
  std::string page12(1599, '0');
  // The result of −0.01 also reaches position 64 unchanged, because no correction is added to it
  // or taken from it.
  page12.replace(13 - 13, 17, amount(-1));
  page12.replace(64 - 13, 17, amount(-1));
  page12.replace(115 - 13, 1, "1");
  EXPECT_EQ(body(kPage12), page12);
  EXPECT_EQ(body(kPage13), std::string(1547, '0'));
}

TEST_F(TaxBasePagesTest, Page14LiquidationAtItsPositions) {
  fillLiquidation();
  // Regime "1" selects one set of fields; the regime cases further down show which positions the
  // other regimes fill or leave at zero.
  ws.M_REGTRIBU = "1";
  const std::string b = body(kPage14);
  ASSERT_EQ(b.size(), 871u);
  expectAt(b,
           {
               {13, amount(6'004'242)},   {115, zeroAmounts(2)},
               {166, zeroAmounts(1)},     {183, "0909"},
               {289, zeroAmounts(1)},     {374, amount(2222)},
               {391, amount(2323)},       {408, amount(-2'002'525)},
               {425, amount(-2'002'626)}, {646, amount(-2'003'939)},
               {663, amount(4'000'303)},  {680, amount(4'000'404)},
               {697, amount(4'001'717)},  {714, amount(4'001'515)},
               {731, amount(4'001'919)},  {748, zeroAmounts(1)},
               {765, amount(4'001'616)},  {782, amount(4'002'020)},
               {799, amount(4'001'111)},  {816, amount(4'001'818)},
               {833, zeroAmounts(2)},     {867, amount(4'002'727)},
           },
           "page 14");
}

// The fields of one regime hold zero amounts for the others, in the same places.
TEST_F(TaxBasePagesTest, Page14FieldsByRegime) {
  // regime and transparency go into M_REGTRIBU and M_TIPOTRAN; expected lists only the positions
  // that change with them.
  struct Case {
    const char* regime;
    const char* transparency;
    std::vector<At> expected;
  };
  const std::string zero = amount(0);
  const Case cases[] = {
      {"4",
       "1",
       {{30, amount(404)},
        {47, amount(505)},
        {64, zero},
        {81, zero},
        {98, zero},
        {149, zero},
        {183, "0909"},
        {187, amount(1010)},
        {204, amount(1616)},
        {221, amount(1717)},
        {238, amount(1818)},
        {255, amount(1919)},
        {272, amount(6'000'707)},
        {306, amount(1414)},
        {323, amount(2020)},
        {340, amount(2121)},
        {357, amount(2222)},
        {374, amount(2222)}}},
      {"3",
       "1",
       {{30, zero},
        {47, zero},
        {64, amount(606)},
        {81, amount(707)},
        {98, amount(1515)},
        {149, amount(6'000'707)},
        {183, "0909"},
        {187, zero},
        {255, zero},
        {272, zero},
        {306, zero},
        {357, zero},
        {374, amount(2222)}}},
      {"3", "4", {{64, amount(606)}, {149, amount(6'000'707)}, {183, "0000"}, {272, zero}}},
      {"1",
       "4",
       {{30, zero},
        {64, zero},
        {98, zero},
        {149, amount(6'000'707)},
        {183, "0909"},
        {187, zero},
        {272, zero},
        {357, zero},
        {374, amount(2222)}}},
  };
  // Filled once for every case: each pass changes only the two working-set fields and builds the
  // body again.
  fillLiquidation();
  for (const Case& c : cases) {
    ws.M_REGTRIBU = c.regime;
    ws.M_TIPOTRAN = c.transparency;
    expectAt(body(kPage14), c.expected,
             std::string("regime ") + c.regime + " transparency " + c.transparency);
  }
}

TEST_F(TaxBasePagesTest, Page14WithoutSectionsIsZeros) {
  // Even the regime that fills the most fields leaves every position '0' when there are no
  // sections.
  ws.M_REGTRIBU = "4";
  EXPECT_EQ(body(kPage14), std::string(871, '0'));
}

TEST_F(TaxBasePagesTest, Page4BWithholdingsAndResultAtTheirPositions) {
  fillLiquidation();
  // Position 693 writes this negative as 'N' followed by 16 digits of cents ("N0000000000123450"
  // for −1,234.50), not in the form that amount() gives the other fields.
  setField("L5", 21, -1234.50_eur);
  const std::string b = body(kPage4B);
  ASSERT_EQ(b.size(), 850u);
  expectAt(b,
           {
               {13, amount(7'000'505)},  {30, amount(7'001'515)},    {47, amount(7'000'606)},
               {64, amount(7'001'616)},  {251, amount(7'001'212)},   {268, amount(7'002'222)},
               {285, amount(5'000'505)}, {302, amount(5'000'606)},   {319, amount(5'000'707)},
               {336, amount(5'001'010)}, {353, amount(5'000'808)},   {404, amount(5'001'212)},
               {421, amount(5'001'313)}, {438, amount(5'001'414)},   {455, amount(5'001'515)},
               {472, amount(5'001'818)}, {489, zeroAmounts(2)},      {523, amount(5'001'616)},
               {540, amount(5'001'919)}, {557, amount(5'001'717)},   {574, amount(5'002'020)},
               {591, zeroAmounts(6)},    {693, "N0000000000123450"}, {710, amount(5'002'222)},
               {727, zeroAmounts(6)},    {829, amount(5'002'525)},   {846, amount(5'002'626)},
           },
           "page 4B");
}

// The pages as the file writes them: each in its place in the list, framed by its tags.
TEST_F(TaxBasePagesTest, PageRecordsOfTheFile) {
  // length = 12 characters of opening tag + body + 200 blanks + 12 characters of closing tag; for
  // page 12, 12 + 1599 + 200 + 12 = 1823.
  struct Case {
    std::string_view code, tag;
    std::size_t length;
  };
  const Case cases[] = {{"12", "12000>", 1823},
                        {"13", "13000>", 1771},
                        {"14", "14000>", 1095},
                        {"4B", "14B00>", 1074}};
  fillCorrections();
  fillLiquidation();
  const auto pages = pageList("P ");
  for (const Case& c : cases) {
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&c](const SubmissionPage& p) { return p.code == c.code; });
    ASSERT_NE(it, pages.end()) << c.code;
    PageData data(ws, source);
    std::string bytes, failure;
    // A span of one page, so the bytes hold only the file opening, this page's record and the file
    // closing.
    ASSERT_TRUE(submissionBytes({&*it, 1}, data, bytes, failure)) << failure;
    const std::size_t head = fileOpening().size(), tail = fileClosing().size();
    const std::string r = bytes.substr(head, bytes.size() - head - tail);
    ASSERT_EQ(r.size(), c.length) << c.code;
    EXPECT_EQ(r.substr(0, 12), "<T200" + std::string(c.tag) + " ") << c.code;
    // The 200 blanks come right before the closing tag, after the body.
    EXPECT_EQ(r.substr(c.length - 212, 200), std::string(200, ' ')) << c.code;
    EXPECT_EQ(r.substr(c.length - 12), "</T200" + std::string(c.tag)) << c.code;
  }
}

// A rate of 100 % does not fit the four digits of its field: no file, and the message says
// where; an entity whose rate field is written as zeros is not refused for it.
TEST_F(TaxBasePagesTest, ARateWiderThanItsFieldIsRefused) {
  // 100.00 is 10000 cents, five digits, while the field at position 183 takes four (9.09 becomes
  // "0909").
  setField("L1", 9, 100.00_eur);
  const SubmissionPage page{"14", "14000>", 200, nullptr, &kPage14};
  std::string bytes, failure;
  {
    PageData data(ws, source);
    // The failure leaves bytes empty and the message names the page, the position, the value and
    // the width.
    EXPECT_FALSE(submissionBytes({&page, 1}, data, bytes, failure));
    EXPECT_EQ(failure, "¡ Página 14, posición 183: 100.00 no cabe en 4 !"_cp);
    EXPECT_TRUE(bytes.empty());
  }
  // Regime 3 with transparency 4 writes "0000" at position 183 (as in the regime cases), so the
  // same 100.00 no longer refuses the file.
  ws.M_REGTRIBU = "3";
  ws.M_TIPOTRAN = "4";
  PageData data(ws, source);
  EXPECT_TRUE(submissionBytes({&page, 1}, data, bytes, failure)) << failure;
}

}  // namespace
