// Pages 21 to 24 and 26 of the submission file: each value at the positions of its layout, the
// empty forms of a missing record, the cooperative's bases set against their limit, the further
// sheet of the eleventh member and the joint-taxation table.
#include <gtest/gtest.h>

#include <cstdio>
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
using mx::taxoutput::testing::amount;
using mx::taxoutput::testing::MapSource;

namespace {

// A text record of 78 characters with the given pieces at their (1-based) positions.
std::string line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string out(78, ' ');
  // A piece running past column 78 makes the record longer rather than being cut, so callers keep
  // pieces inside it.
  for (const auto& [at, text] : parts)
    out.replace(static_cast<std::size_t>(at - 1), text.size(), text);
  return out;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Joins 17-character amounts, the width every money field takes in a record.
std::string amounts(std::initializer_list<std::int64_t> cents) {
  std::string out;
  for (const auto c : cents) out += amount(c);
  return out;
}

std::string zeros(std::size_t n) {
  return std::string(n, '0');
}
std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// The characters at positions `position` to `position + width - 1` of a record.
std::string at(const std::string& record, int position, std::size_t width) {
  return record.substr(static_cast<std::size_t>(position - 1), width);
}

struct RegimePageTest : ::testing::Test {
  WorkingSet ws;
  MapSource source;

  // Field n of the (first) record of a numeric section, counting EMPRESA and APARTADO.
  void set(const std::string& code, int n, Money value) {
    // Only the first record of a section is touched, and it is created on first use. Field n lands
    // at index n − 3.
    auto& records = source.numbers[code];
    if (records.empty()) records.emplace_back();
    records.front()[static_cast<std::size_t>(n - 3)] = value;
  }
  // Every field of a section holding its own number in euros.
  void numbered(const std::string& code) {
    // Field n holds n euros, so an expected 1700 cents points to field 17 of whichever section the
    // page reads.
    for (int n = 3; n <= 72; ++n) set(code, n, Money::fromCents(n * 100));
  }

  // The records of one page written alone, every sheet of it, from the sections as they are now
  // (a page's data reads each section once).
  std::string records(std::string_view code, std::string_view tag, const PageTable& table,
                      int trailer = 200) {
    // The trailer is the number of blanks before the closing tag: 200 for most pages, 115 for page
    // 26.
    const SubmissionPage page{code, tag, trailer, nullptr, &table};
    PageData data{ws, source};
    std::string bytes, failure;
    EXPECT_TRUE(submissionBytes({&page, 1}, data, bytes, failure)) << failure;
    // Drops the file's opening and closing so only the page's sheets remain.
    const std::size_t head = fileOpening().size(), tail = fileClosing().size();
    return bytes.substr(head, bytes.size() - head - tail);
  }
};

// ---- Page 21 ---------------------------------------------------------------------------------

using Page21Test = RegimePageTest;

TEST_F(Page21Test, GroupCodesAndAmountsOfBothRecords) {
  // The group data only shows with this flag set to '+'; the next test writes an empty form
  // without it.
  ws.M_REGGRUPO = "+";
  const auto code = [](char letter, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%08d", letter, i);
    return std::string(buf);
  };
  std::string first, second;
  for (int i = 1; i <= 7; ++i) first += code('G', i);
  for (int i = 8; i <= 14; ++i) second += code('H', i);
  // Two GR records with seven 9-character group codes each. Twelve blank-padded 17-character slots
  // from 30 take the codes in order, G00000001 through H00000012. The last five, H00000010 to
  // H00000014, follow unpadded at 254. The first record's amount goes to 13, the second's to 234,
  // and its count ' 12' to 251 as 012.
  source.lines["GR"] = {line({{1, first}, {67, "   123456.78"}}),
                        line({{1, second}, {64, " 12"}, {67, "       -5.25"}})};

  const std::string r = records("21", "21000>", kPage21);
  ASSERT_EQ(r.size(), 694u);
  EXPECT_EQ(at(r, 1, 12), "<T20021000> ");
  EXPECT_EQ(at(r, 13, 17), amount(12345678));
  EXPECT_EQ(at(r, 30, 17), "G00000001" + blanks(8));
  EXPECT_EQ(at(r, 47, 9), "G00000002");
  EXPECT_EQ(at(r, 115, 17), "G00000006" + blanks(8));
  EXPECT_EQ(at(r, 132, 17), "G00000007" + blanks(8));
  EXPECT_EQ(at(r, 149, 17), "H00000008" + blanks(8));
  EXPECT_EQ(at(r, 217, 17), "H00000012" + blanks(8));
  EXPECT_EQ(at(r, 234, 17), amount(-525));
  EXPECT_EQ(at(r, 251, 3), "012");
  EXPECT_EQ(at(r, 254, 45), "H00000010H00000011H00000012H00000013H00000014");
  // The tail from 299 to 482 is fixed: the next test expects the same 184 characters with no group
  // data at all.
  EXPECT_EQ(at(r, 299, 184), zeros(17) + "100" + zeros(72) + blanks(66) + zeros(26));
  EXPECT_EQ(at(r, 483, 200), blanks(200));
  EXPECT_EQ(at(r, 683, 12), "</T20021000>");
}

TEST_F(Page21Test, WithoutTheGroupRecordOrFlagTheFormIsEmptyAndTheTailTheSame) {
  const struct {
    const char* why;
    const char* flag;
    bool record;
  } cases[] = {{"no GR record", "+", false}, {"group flag not \"+\"", " ", true}};
  for (const auto& c : cases) {
    ws.M_REGGRUPO = c.flag;
    // Each case starts with no text sections, so only the second case has a GR record.
    source.lines.clear();
    if (c.record) source.lines["GR"] = {line({{1, "G00000001"}, {67, "        9.99"}})};
    const std::string r = records("21", "21000>", kPage21);
    ASSERT_EQ(r.size(), 694u) << c.why;
    // The empty form over 470 characters from position 13 is: 17 zeros for the first amount, 204
    // blanks for the twelve 17-character slots, 20 zeros for the second amount and its three-digit
    // count, 45 blanks for the five unpadded codes, and then the fixed tail.
    EXPECT_EQ(at(r, 13, 470), zeros(17) + blanks(204) + zeros(20) + blanks(45) + zeros(17) + "100" +
                                  zeros(72) + blanks(66) + zeros(26))
        << c.why;
  }
}

// ---- Page 22 ---------------------------------------------------------------------------------

struct Page22Test : RegimePageTest {
  // Negative bases D5.3, D5.4, ... in euros.
  void bases(std::initializer_list<int> euros) {
    int n = 3;
    for (const int e : euros) set("D5", n++, Money::fromCents(e * 100));
  }
};

TEST_F(Page22Test, ReservesAndCooperativeFieldsAtTheirPositions) {
  ws.M_REGTRIBU = "4";
  numbered("D6");
  numbered("CO");
  set("L1", 22, -250.00_eur);

  // The D5 block from 761 holds twenty 51-character rows of amount, applied and pending, then
  // their 51-character totals at 1781: 20 × 51 + 51 = 1071.
  const std::string r = records("22", "22000>", kPage22);
  ASSERT_EQ(r.size(), 2077u);
  EXPECT_EQ(at(r, 1, 12), "<T20022000> ");
  EXPECT_EQ(at(r, 13, 51), amounts({1700, 2200, 2700}));
  // Reserve rows: D6.(r+2), D6.(r+7), D6.(r+12) and what is left of the first.
  EXPECT_EQ(at(r, 64, 68), amounts({1800, 2300, 2800, 1800 - 2300 - 2800}));
  // The fourth reserve row at 268, 3 × 68 past the first, reads D6.21, D6.26 and D6.31 and writes
  // 21 − 26 − 31 = −36 euros.
  EXPECT_EQ(at(r, 268, 68), amounts({2100, 2600, 3100, 2100 - 2600 - 3100}));
  EXPECT_EQ(at(r, 336, 34), amounts({3200, 3300}));
  EXPECT_EQ(at(r, 370, 34), amounts({300, 700}));
  EXPECT_EQ(at(r, 438, 34), amounts({500, 900}));
  EXPECT_EQ(at(r, 472, 51), amounts({3000, 3100, 1000}));
  EXPECT_EQ(at(r, 523, 34), amounts({1100, 1700}));
  EXPECT_EQ(at(r, 693, 34), amounts({1600, 2200}));
  EXPECT_EQ(at(r, 727, 34), amounts({2300, 2400}));
  // No D5 record: twenty empty rows and zero totals.
  EXPECT_EQ(at(r, 761, 1071), zeros(1071));
  // L1.22 holds −250.00, but it is expected as the positive 25000 cents, written twice.
  EXPECT_EQ(at(r, 1832, 34), amounts({25000, 25000}));
  EXPECT_EQ(at(r, 1866, 200), blanks(200));
  EXPECT_EQ(at(r, 2066, 12), "</T20022000>");
}

// Each base takes what is still left of the limit in L1.14. With 1000: 600 applies 600 and leaves
// 400; 0 and −50 write zeros and leave the limit alone; 700 applies 400 and keeps 300 pending; 100
// finds nothing left. Totals: 1400, 1000, 400.
TEST_F(Page22Test, CooperativeBasesTakeWhatIsLeftOfTheLimit) {
  const struct {
    const char* why;
    int limit;
    std::initializer_list<int> bases;
    std::vector<std::string> rows;  // the first rows, amount, applied, pending
    std::string totals;
  } cases[] = {
      {"a base of 0 or less is zeros and leaves the limit",
       1000,
       {600, 0, -50, 700, 100},
       {amounts({60000, 60000, 0}), zeros(51), zeros(51), amounts({70000, 40000, 30000}),
        amounts({10000, 0, 10000})},
       amounts({140000, 100000, 40000})},
      {"a negative limit applies nothing",
       -100,
       {300},
       {amounts({30000, 0, 30000}), zeros(51)},
       amounts({30000, 0, 30000})},
  };
  for (const auto& c : cases) {
    // Clearing the numeric sections keeps the first case's five bases out of the second case.
    source.numbers.clear();
    ws.M_REGTRIBU = "4";
    set("L1", 14, Money::fromCents(c.limit * 100));
    bases(c.bases);
    const std::string r = records("22", "22000>", kPage22);
    ASSERT_EQ(r.size(), 2077u) << c.why;
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(at(r, 761 + 51 * static_cast<int>(i), 51), c.rows[i]) << c.why << ", row " << i;
    EXPECT_EQ(at(r, 1781, 51), c.totals) << c.why;
  }
}

// M_RESERCAN alone gets the page written without its cooperative part. D6 values still appear, but
// everything from 370 to 760 and the whole D5 block are zeros, even though a limit and a base are
// set.
TEST_F(Page22Test, OutsideTheCooperativeRegimeItsFieldsAndBasesAreZeros) {
  ws.M_RESERCAN = "+";
  numbered("D6");
  numbered("CO");
  set("L1", 14, 1000.00_eur);
  bases({600});

  const std::string r = records("22", "22000>", kPage22);
  ASSERT_EQ(r.size(), 2077u);
  EXPECT_EQ(at(r, 13, 17), amount(1700));
  EXPECT_EQ(at(r, 370, 391), zeros(391));
  EXPECT_EQ(at(r, 761, 1071), zeros(1071));
}

// ---- Page 23 ---------------------------------------------------------------------------------

using Page23Test = RegimePageTest;

TEST_F(Page23Test, BothMergerRecordsTheDateAndTheAmounts) {
  // 45 characters: the last five are cut.
  const std::string name("Fusión de Peña Hermanos y Compañía, S.L. XXXX"_cp);
  ASSERT_EQ(name.size(), 45u);
  source.lines["FU"] = {
      line({{1, "F"}, {2, "B12345678"}, {11, name}, {56, "15-06-19"}, {64, "     1234.56"}}),
      line({{2, "A87654321"}, {11, "Absorbida uno"}, {56, "      -10.00"}, {68, "  999999.99"}})};

  const std::string r = records("23", "23000>", kPage23);
  ASSERT_EQ(r.size(), 1054u);
  EXPECT_EQ(at(r, 1, 12), "<T20023000> ");
  EXPECT_EQ(at(r, 13, 1), "F");
  EXPECT_EQ(at(r, 14, 9), "B12345678");
  EXPECT_EQ(at(r, 23, 40),
            "FUSI N DE PE\xD1"
            "A HERMANOS Y COMPA\xD1"
            " A, S.L.");
  EXPECT_EQ(at(r, 63, 9), "A87654321");
  EXPECT_EQ(at(r, 72, 40), padded("ABSORBIDA UNO", 40));
  // The date 15-06-19 is written as 20190615, twice. The amounts come from column 64 of the first
  // record and columns 56 and 68 of the second.
  EXPECT_EQ(at(r, 112, 16), "2019061520190615");
  EXPECT_EQ(at(r, 128, 51), amounts({123456, -1000, 99999999}));
  // The four further merged-company rows of 166 characters, at 179, 345, 511 and 677, are empty:
  // 99 blanks, then 67 zeros.
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(at(r, 179 + 166 * row, 166), blanks(99) + zeros(67)) << "row " << row;
  EXPECT_EQ(at(r, 843, 200), blanks(200));
  EXPECT_EQ(at(r, 1043, 12), "</T20023000>");
}

TEST_F(Page23Test, WithoutRecordsTheDatesAreZerosAndTheTextsBlank) {
  const std::string r = records("23", "23000>", kPage23);
  ASSERT_EQ(r.size(), 1054u);
  // With no FU record there are 99 blanks for the texts (1 + 9 + 40 + 9 + 40) and 67 zeros for the
  // dates and amounts (16 + 51).
  EXPECT_EQ(at(r, 13, 99), blanks(99));
  EXPECT_EQ(at(r, 112, 67), zeros(67));
}

// ---- Page 24 ---------------------------------------------------------------------------------

struct Page24Test : RegimePageTest {
  void SetUp() override {
    // Transparency regime 3, type 1. The share 60.5 is written in seven digits, three whole and
    // four decimal, as 0605000. A6.3 holds the base of 100,000.00 from which the members' amounts
    // are taken.
    ws.M_REGTRIBU = "3";
    ws.M_TIPOTRAN = "1";
    ws.M_RESITRAN = Decimal::leading("60.5");
    set("A1", 3, 1.00_eur);
    set("A6", 3, 100000.00_eur);
    set("A6", 5, 500.00_eur);
    set("A6", 6, 200.00_eur);
    set("A6", 11, 100.00_eur);
    set("A6", 12, 50.00_eur);
    set("A6", 42, 9000.00_eur);
    for (int n = 7; n <= 20; ++n) set("T2", n, Money::fromCents(n * 100 + 1));
    for (int n = 5; n <= 11; ++n) set("L2", n, 1.00_eur);
    set("L4", 9, 4.00_eur);
    set("L5", 4, 10.00_eur);
    set("L5", 23, 5.00_eur);
  }
  // Member k: tax number, name, share, coefficient, kind, residence, mark.
  void addMember(int k, std::string share, std::string coefficient, char mark = ' ') {
    // Only the last digit of k goes into the tax number, so member 11 repeats 12345671X and member
    // 10 gets 12345670X. The mark at column 62 is written after the number: X as 1, a blank as 0.
    const std::string d = std::to_string(k % 10);
    source.lines["T1"].push_back(line({{1, "1234567" + d + "X"},
                                       {11, "Miembro " + std::to_string(k)},
                                       {40, share},
                                       {52, coefficient},
                                       {60, "F"},
                                       {61, "R"},
                                       {62, std::string(1, mark)}}));
  }
};

// An unused member row of 72 characters: 9 blanks, a 0, 38 blanks and 24 zeros.
std::string emptyMember() {
  return blanks(9) + "0" + blanks(38) + zeros(24);
}

// Ten members fill a sheet at 72-character steps from 295, so the eleventh opens a second sheet
// with the header repeated. Member 10 at 943 gets 8.5% of 100,000.00 = 8,500.00. Member 2, with
// share 00, gets 0.0001% = 0.10 and no tax number.
TEST_F(Page24Test, ElevenMembersGiveASecondSheetWithTheEleventh) {
  addMember(1, "05", "12.34565", 'X');
  addMember(2, "00", "  0.0001");
  for (int k = 3; k <= 10; ++k) addMember(k, "09", "     8.5");
  addMember(11, "10", "    2.50");

  const std::string r = records("24", "24000>", kPage24);
  ASSERT_EQ(r.size(), 2 * 2126u);
  const std::string first = r.substr(0, 2126), second = r.substr(2126);

  EXPECT_EQ(at(first, 1, 12), "<T20024000> ");
  EXPECT_EQ(at(first, 13, 7), "0605000");
  EXPECT_EQ(at(first, 20, 85), amounts({100, 0, 30000, 895000, 900000}));
  // T2.15 with T2.7 times 100, ... T2.18 with T2.10.
  EXPECT_EQ(at(first, 105, 22), amount(1501) + "00701");
  EXPECT_EQ(at(first, 171, 22), amount(1801) + "01001");
  EXPECT_EQ(at(first, 193, 102), amounts({700, 400, 0, 1500, 1901, 2001}));
  // The base is 100,000.00; the coefficient 12.34565 is taken as 12.3457.
  EXPECT_EQ(at(first, 295, 72), "12345671X" + std::string("1F ") + padded("MIEMBRO 1", 34) + "05" +
                                    amount(1234570) + "0123457");
  // A member without a share has no tax number.
  EXPECT_EQ(at(first, 367, 12), blanks(9) + "0F ");
  EXPECT_EQ(at(first, 367 + 48, 24), amount(10) + "0000001");
  EXPECT_EQ(at(first, 943, 9), "12345670X");
  EXPECT_EQ(at(first, 943 + 48, 24), amount(850000) + "0085000");
  EXPECT_EQ(at(first, 1015, 90), blanks(22) + zeros(68));
  EXPECT_EQ(at(first, 1825, 90), blanks(22) + zeros(68));
  EXPECT_EQ(at(first, 1915, 200), blanks(200));
  EXPECT_EQ(at(first, 2115, 12), "</T20024000>");

  EXPECT_EQ(at(second, 1, 12), "<T20024000>C");
  EXPECT_EQ(at(second, 20, 17), amount(100)) << "the header is repeated";
  EXPECT_EQ(at(second, 295, 72), "12345671X" + std::string("0F ") + padded("MIEMBRO 11", 34) +
                                     "10" + amount(250000) + "0025000");
  for (int row = 1; row < 10; ++row)
    EXPECT_EQ(at(second, 295 + 72 * row, 72), emptyMember()) << "row " << row;
  EXPECT_EQ(at(second, 2115, 12), "</T20024000>");
}

TEST_F(Page24Test, TenMembersFitOneSheet) {
  for (int k = 1; k <= 10; ++k) addMember(k, "10", "      10");
  const std::string r = records("24", "24000>", kPage24);
  EXPECT_EQ(r.size(), 2126u);
}

// One member at 50%. Type 1 with a base of −500.00 imputes nothing, and type 3 imputes the loss of
// −250.00. Type 4 imputes 500.00 of 1,000.00 and writes the residence R, but the share is zeros.
// The 61 characters checked are residence 1, name 34, share 2, amount 17 and coefficient 7.
TEST_F(Page24Test, TheImputableBaseByTransparencyType) {
  const struct {
    const char* why;
    const char* type;
    Money base;
    std::string share;         // positions 13-19
    std::string withholdings;  // positions 105-226
    std::string memberFields;  // residence, name..., amount and number of the member
  } cases[] = {
      {"type 1, negative base: nothing imputed", "1", -500.00_eur, "0605000", zeros(122),
       " " + padded("MIEMBRO 1", 34) + "05" + amount(0) + "0500000"},
      {"type 3, negative base: the loss is imputed, not the withholdings", "3", -500.00_eur,
       "0605000", zeros(122), " " + padded("MIEMBRO 1", 34) + "05" + amount(-25000) + "0500000"},
      {"type 4: no share, residence written, nothing withheld", "4", 1000.00_eur, "0000000",
       zeros(122), "R" + padded("MIEMBRO 1", 34) + "05" + amount(50000) + "0500000"},
  };
  addMember(1, "05", "50");
  // Each case keeps the same member and the rest of SetUp, changing only the type and A6.3.
  for (const auto& c : cases) {
    ws.M_TIPOTRAN = c.type;
    set("A6", 3, c.base);
    const std::string r = records("24", "24000>", kPage24);
    ASSERT_EQ(r.size(), 2126u) << c.why;
    EXPECT_EQ(at(r, 13, 7), c.share) << c.why;
    EXPECT_EQ(at(r, 105, 122), c.withholdings) << c.why;
    EXPECT_EQ(at(r, 306, 61), c.memberFields) << c.why;
  }
}

// ---- Page 26 ---------------------------------------------------------------------------------

struct Page26Test : RegimePageTest {
  void SetUp() override {
    // TR.3 to TR.10 hold n euros and one cent. TR.11 to TR.13 hold 50, 30 and 20, written as
    // 05000, 03000 and 02000.
    for (int n = 3; n <= 10; ++n) set("TR", n, Money::fromCents(n * 100 + 1));
    set("TR", 11, 5000.00_eur);
    set("TR", 12, 3000.00_eur);
    set("TR", 13, 2000.00_eur);
    set("TR", 14, 0.00_eur);
    set("TR", 15, 7.00_eur);
    numbered("L5");
    set("L5", 6, 1000.00_eur);
    numbered("L6");
  }
};

TEST_F(Page26Test, TheTerritoriesTableInItsRowOrderAndTheShortTrailer) {
  // With a trailer of 115 the closing tag starts at 1547, so the record is 1558 long.
  const std::string r = records("26", "26000>", kPage26, 115);
  ASSERT_EQ(r.size(), 1558u);
  EXPECT_EQ(at(r, 1, 12), "<T20026000> ");
  // Seven 17-character amounts over 119 characters take TR.3, TR.4 and TR.6 to TR.10; TR.5 is not
  // among them.
  EXPECT_EQ(at(r, 13, 119), amounts({301, 401, 601, 701, 801, 901, 1001}));
  EXPECT_EQ(at(r, 132, 25), std::string("05000") + "03000" + "02000" + "00000" + "00007");
  // Rows of five: territories 1 to 3, the remainder, the foral total (L5), in euros: L6.n
  // and L5.n hold n euros, L5.6 1,000 shared 50/30/20.
  const auto row = [](std::int64_t t1, std::int64_t t2, std::int64_t t3, std::int64_t rest,
                      std::int64_t total) {
    return amounts({t1 * 100, t2 * 100, t3 * 100, rest * 100, total * 100});
  };
  // Rows step by 85 characters. The rest column is the total less the three territories, for
  // example 10 − (4 + 14 + 24) = −32 euros in the next row.
  EXPECT_EQ(at(r, 157, 85), row(500, 300, 200, 0, 1000));
  EXPECT_EQ(at(r, 242, 85), row(4, 14, 24, 10 - 42, 10));
  EXPECT_EQ(at(r, 412, 85), row(6, 16, 26, 12 - 48, 12));
  EXPECT_EQ(at(r, 497, 85), row(485, 255, 125, 14 - 865, 14));
  EXPECT_EQ(at(r, 582, 85), row(8, 18, 28, 18 - 54, 18));
  EXPECT_EQ(at(r, 667, 85), zeros(85));
  EXPECT_EQ(at(r, 752, 85), row(9, 19, 29, 19 - 57, 19));
  EXPECT_EQ(at(r, 837, 170), zeros(170));
  EXPECT_EQ(at(r, 1007, 85), row(523, 333, 243, 22 - 1099, 22));
  EXPECT_EQ(at(r, 1092, 170), zeros(170));
  EXPECT_EQ(at(r, 1262, 85), row(10, 20, 30, 20 - 60, 20));
  EXPECT_EQ(at(r, 1347, 85), row(11, 21, 31, 26 - 63, 26));
  EXPECT_EQ(at(r, 1432, 115), blanks(115));
  EXPECT_EQ(at(r, 1547, 12), "</T20026000>");
}

TEST_F(Page26Test, TheLastTerritoryWithAPercentageTakesTheRoundingOfTheShares) {
  // 0.05 shared 50/50: 0.025 rounds up for the first territory, so the second gets 0.02 and
  // the fourth, with no percentage, nothing; the screen of the liquidation shows the same.
  set("TR", 11, 5000.00_eur);
  set("TR", 12, 5000.00_eur);
  set("TR", 13, 0.00_eur);
  set("L5", 6, 0.05_eur);
  const std::string r = records("26", "26000>", kPage26, 115);
  EXPECT_EQ(at(r, 157, 85), amounts({3, 2, 0, 0, 5}));
}

// ---- The pages in the file's list ------------------------------------------------------------

TEST_F(RegimePageTest, TheListWritesEachSpecialRegimePageWhenItsConditionHolds) {
  std::vector<SubmissionPage> pages;
  // Keeps the five special-regime pages in list order; each is written only when its condition
  // holds.
  for (const SubmissionPage& p : pageList("P "))
    if (p.code == "21" || p.code == "22" || p.code == "23" || p.code == "24" || p.code == "26")
      pages.push_back(p);
  ASSERT_EQ(pages.size(), 5u);
  const auto file = [&] {
    PageData data{ws, source};
    std::string bytes, failure;
    EXPECT_TRUE(submissionBytes(pages, data, bytes, failure)) << failure;
    return bytes.substr(fileOpening().size());
  };

  // With no regime flag set, no condition holds, and the closing follows the opening directly.
  EXPECT_EQ(file(), fileClosing()) << "no special regime: none of the pages";

  ws.M_REGGRUPO = "+";
  // Regime 3 selects page 24, so here page 22 is written through M_RESERCAN.
  ws.M_REGTRIBU = "3";
  ws.M_REGFUSIO = "+";
  ws.M_REGCONJU = "+";
  ws.M_RESERCAN = "+";
  const std::string all = file();
  std::size_t offset = 0;
  // Each page's first and last 12 characters are checked at a running offset, so a wrong length in
  // one page shifts every check after it.
  for (const auto& [tag, size] : {std::pair<std::string, std::size_t>{"21000>", 694},
                                  {"22000>", 2077},
                                  {"23000>", 1054},
                                  {"24000>", 2126},
                                  {"26000>", 1558}}) {
    EXPECT_EQ(all.substr(offset, 12), "<T200" + tag + " ");
    EXPECT_EQ(all.substr(offset + size - 12, 12), "</T200" + tag);
    offset += size;
  }
  EXPECT_EQ(all.substr(offset), fileClosing());
}

}  // namespace
