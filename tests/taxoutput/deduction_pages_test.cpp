// Pages 15, 16, 6B, 17, 18, 8B, 19, 20 and 2B of the submission file: each list of amounts set
// against its limit or cap, the totals, and every value at the position of the page's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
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

namespace {

// Builds one-page submission records from numeric sections held in a map and checks them byte by
// byte against the page layouts. MapSource serves one record per code, set writes a field into
// that record, and record builds a fresh PageData over the fixture's WorkingSet and source. record
// then runs submissionBytes on the chosen entry of pageList("P ") and strips the file opening and
// closing; expectAt compares expected texts at 1-based positions. Values must be set before record
// is called, and because each call reads them anew, a test may change values and call it again.
class MapSource : public mx::store::SectionSource {
 public:
  // The std::less<> comparator lets find take the string_view code without building a std::string.
  std::map<std::string, SectionValues, std::less<>> records;
  // Returns a one-element list with the record for the code, or an empty list when the code was
  // never set, so an unset section and an all-zero one stay distinct.
  std::vector<SectionValues> numeric(std::string_view code) override {
    const auto it = records.find(code);
    if (it == records.end()) return {};
    return {it->second};
  }
  // No text lines are served for any code.
  std::vector<std::string> text(std::string_view) override { return {}; }
};

// An expected value at a position of the record (position 1 is the "<" of "<T200").
struct At {
  int position;
  std::string text;
};
// Pairs the position with the text testing::amount gives for the cents, so money(30, 60000)
// expects the text of 600.00 at position 30.
At money(int position, std::int64_t cents) {
  return {position, amount(cents)};
}

struct DeductionPagesTest : ::testing::Test {
  WorkingSet ws;
  MapSource source;

  // XX.n, counting EMPRESA as field 1 and APARTADO as field 2.
  void set(const std::string& code, int n, Money value) {
    // Field 3 lands in slot 0, so set("D7", 41, ...) fills slot 38; records[code] creates the
    // record on its first use.
    source.records[code][static_cast<std::size_t>(n - 3)] = value;
  }

  // The whole record of the page of the file's list, with its tag and trailer, read afresh
  // (a PageData keeps the sections it has read).
  std::string record(std::string_view code) {
    // Built on every call so that sections read by an earlier call are not reused.
    PageData data{ws, source};
    const auto pages = pageList("P ");
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&](const SubmissionPage& p) { return p.code == code; });
    // A missing page fails the test but still returns an empty string; a page that is found but
    // has no table returns empty without any failure.
    EXPECT_NE(it, pages.end()) << code;
    if (it == pages.end() || !it->table) return {};
    // The copy is written with its written member cleared, leaving the list's own entry as it was.
    SubmissionPage page = *it;
    page.written = nullptr;
    std::string bytes, failure;
    EXPECT_TRUE(submissionBytes({&page, 1}, data, bytes, failure)) << failure;
    // Only the page record remains after the bytes of fileOpening are removed from the front and
    // those of fileClosing from the back.
    const std::size_t head = fileOpening().size(), tail = fileClosing().size();
    return bytes.substr(head, bytes.size() - head - tail);
  }

  void expectAt(const std::string& r, std::initializer_list<At> cases, std::string_view page) {
    for (const At& c : cases) {
      // Positions are 1-based. The ASSERT returns from this helper before substr could run past
      // the record, and the remaining cases of the list are then skipped.
      ASSERT_LE(static_cast<std::size_t>(c.position) - 1 + c.text.size(), r.size())
          << page << " position " << c.position;
      EXPECT_EQ(r.substr(static_cast<std::size_t>(c.position - 1), c.text.size()), c.text)
          << page << " position " << c.position;
    }
  }
};

TEST_F(DeductionPagesTest, EachPageHasItsLayoutAndRecordLength) {
  struct Case {
    std::string_view code, tag;
    int closingTag;  // position of "</T200" in the layout
  } cases[] = {
      {"15", "15000>", 2587}, {"16", "16000>", 2497}, {"6B", "16B00>", 2406},
      {"17", "17000>", 2440}, {"18", "18000>", 3222}, {"8B", "18B00>", 1830},
      {"19", "19000>", 1998}, {"20", "20000>", 1675}, {"2B", "20B00>", 2135},
  };
  for (const auto& c : cases) {
    const std::string r = record(c.code);
    // The closing tag is 12 characters ("</T200" and the 6-character tag), so it ends at
    // closingTag + 11; for page 15 the record is 2598 bytes.
    ASSERT_EQ(r.size(), static_cast<std::size_t>(c.closingTag + 11)) << c.code;
    // The opening tag is "<T200", the tag and one space: 12 characters.
    EXPECT_EQ(r.substr(0, 12), "<T200" + std::string(c.tag) + " ") << c.code;
    // This is the 0-based start of the 200 spaces that fill positions closingTag - 200 to
    // closingTag - 1; for page 15 it is 2386, covering positions 2387 to 2586.
    const auto trailer = static_cast<std::size_t>(c.closingTag - 201);
    EXPECT_EQ(r.substr(trailer, 200), std::string(200, ' ')) << c.code;
    EXPECT_EQ(r.substr(trailer + 200), "</T200" + std::string(c.tag)) << c.code;
  }
}

TEST_F(DeductionPagesTest, Page15NegativeBasesAgainstTheLimitAndTheD7Lists) {
  // D5 rows of 600, 0, 700, -50 and 10 against a limit of 1,000: rows of 0 or less are zeros
  // and leave the limit untouched.
  set("A6", 27, 1000.00_eur);
  set("D5", 3, 600.00_eur);
  set("D5", 5, 700.00_eur);
  set("D5", 6, -50.00_eur);
  set("D5", 7, 10.00_eur);
  set("A6", 42, -2500.75_eur);
  // D7 rows 1 and 2 against D7.41 = 500.
  set("D7", 3, 111.00_eur);
  set("D7", 25, 25.00_eur);
  set("D7", 14, 300.00_eur);
  set("D7", 15, 400.00_eur);
  set("D7", 41, 500.00_eur);
  set("D7", 32, 0.25_eur);
  // D7 row 40 against a negative limit (taken as 0), D7.46 against D7.58.
  set("D7", 42, 50.00_eur);
  set("D7", 52, 12.00_eur);
  set("D7", 47, 80.00_eur);
  set("D7", 57, -5.00_eur);
  set("D7", 56, 1.5_eur);
  set("D7", 46, 90.00_eur);
  set("D7", 58, 100.00_eur);
  // D5 rows 1, 3, 4 and 5 are fields 3, 5, 6 and 7, and row 2 stays 0. Against A6.27 = 1,000, row
  // 1 writes 600 applied and 0 pending, row 3 writes 700 with 400 applied and 300 pending, and row
  // 5's 10 finds the limit spent. Rows 2 and 4 are three zero fields each. The totals at 1186 are
  // 1,310, 1,000 and 310.
  const std::string r = record("15");
  // D7 rows 1 and 2 use up D7.41 = 500 as 300, then 200 of 400, with totals 700, 500 and 200 at
  // 1792. D7.32 = 0.25 appears as 0002500 at 1843, and D7.56 = 1.5 as 0015000 at 2278. With D7.57
  // below zero, the 80 is all pending at 1888 and 1905, while 90 against D7.58 = 100 is applied
  // whole. A6.42 of -2,500.75 appears as 2,500.75 at 1237 and 1254.
  expectAt(r,
           {money(13, 60000),
            money(30, 60000),
            money(47, 0),
            {64, std::string(51, '0')},
            money(115, 70000),
            money(132, 40000),
            money(149, 30000),
            {166, std::string(51, '0')},
            money(217, 1000),
            money(234, 0),
            money(251, 1000),
            money(1186, 131000),
            money(1203, 100000),
            money(1220, 31000),
            money(1237, 250075),
            money(1254, 250075),
            money(1271, 11100),
            {1288, "2500"},
            money(1292, 30000),
            money(1309, 30000),
            money(1326, 0),
            money(1343, 0),
            {1360, "0000"},
            money(1364, 40000),
            money(1381, 20000),
            money(1398, 20000),
            money(1775, 11100),
            money(1792, 70000),
            money(1809, 50000),
            money(1826, 20000),
            {1843, "0002500"},
            money(1850, 5000),
            {1867, "1200"},
            money(1871, 8000),
            money(1888, 0),
            money(1905, 8000),
            {2138, std::string(72, '0')},
            money(2210, 5000),
            money(2227, 8000),
            money(2244, 0),
            money(2261, 8000),
            {2278, "0015000"},
            money(2285, 9000),
            money(2302, 9000),
            money(2319, 0),
            money(2336, 9000),
            money(2353, 9000),
            money(2370, 0)},
           "page 15");
}

TEST_F(DeductionPagesTest, Page16D8ListsAndTheD3Pairs) {
  set("D8", 3, 1000.00_eur);
  set("D8", 29, 30.00_eur);
  set("D8", 17, 700.00_eur);
  set("D8", 18, 500.00_eur);
  set("D8", 41, 900.00_eur);
  set("D8", 40, 0.15_eur);  // the ×10000 figure, and the percentage of row 12
  set("D8", 25, 40.00_eur);
  set("D8", 42, 30.00_eur);
  set("D8", 15, 40.00_eur);
  set("D8", 16, 60.00_eur);
  set("D8", 43, 50.00_eur);
  set("D3", 16, 100.00_eur);
  set("D3", 46, 150.55_eur);
  // D8.17 = 700 and D8.18 = 500 against D8.41 = 900 give 700 and 200 applied, yet both pending
  // fields and the pending total at 784 are zero; the applied total at 767 is 900 of 1,200. D8.40
  // = 0.15 gives 0001500 at 801 and 1236, and 0015 at 1041. D8.15 = 40 and D8.16 = 60 against
  // D8.43 = 50 give totals of 100, 50 and 50 at 1345. D3.16 less D3.46 is -50.55, written at 1566
  // and again at 2280.
  const std::string r = record("16");
  expectAt(r,
           {{13, std::string(144, '0')},
            // Rows 1 to 8: the pending part is written as zero even when there is one.
            money(157, 100000),
            {174, "3000"},
            money(178, 70000),
            money(195, 70000),
            money(212, 0),
            money(229, 0),
            money(250, 50000),
            money(267, 20000),
            money(284, 0),
            money(733, 100000),
            money(750, 120000),
            money(767, 90000),
            money(784, 0),
            {801, "0001500"},
            money(808, 0),
            money(829, 4000),
            money(846, 3000),
            money(863, 1000),
            {1041, "0015"},
            money(1168, 0),
            money(1185, 4000),
            money(1202, 3000),
            money(1219, 1000),
            {1236, "0001500"},
            money(1243, 4000),
            money(1260, 4000),
            money(1277, 0),
            money(1294, 6000),
            money(1311, 1000),
            money(1328, 5000),
            money(1345, 10000),
            money(1362, 5000),
            money(1379, 5000),
            money(1532, 10000),
            money(1549, 15055),
            money(1566, -5055),
            money(2246, 10000),
            money(2263, 15055),
            money(2280, -5055)},
           "page 16");
}

TEST_F(DeductionPagesTest, Page6BCapOfD1AndTheD4Block) {
  // Cap 500 over rows 2 to 4 of 300 each: applied 300, 200, 0.
  set("D1", 38, 500.00_eur);
  set("D1", 4, 300.00_eur);
  set("D1", 5, 300.00_eur);
  set("D1", 6, 300.00_eur);
  set("D4", 3, 10.00_eur);
  set("D4", 27, 4.00_eur);
  set("D4", 9, 20.00_eur);
  set("D4", 33, 25.00_eur);
  set("D4", 34, 100.00_eur);
  set("D4", 10, 70.00_eur);
  set("D4", 24, 50.00_eur);
  // Row 2 writes 300 and 300 applied at 13 and 30. Row 3 writes 300 with 200 applied and 100
  // pending at 81, and row 4 writes 300 with 0 applied and 300 pending at 132. The totals at 353
  // are 900, 500 and 400. D4.3 less D4.27 is 6 at 591, and D4.9 less D4.33 is -5 at 948.
  const std::string r = record("6B");
  expectAt(r, {money(13, 30000),   money(30, 30000),  money(47, 30000),
               money(64, 20000),   money(81, 10000),  money(98, 30000),
               money(115, 0),      money(132, 30000), money(353, 90000),
               money(370, 50000),  money(387, 40000), money(557, 1000),
               money(574, 400),    money(591, 600),   money(914, 2000),
               money(931, 2500),   money(948, -500),  money(1254, 7000),
               money(1271, 7000),  money(1288, 0),    money(2070, 5000),
               money(2087, 3000),  money(2104, 2000), money(2121, 15000),
               money(2138, 12900), money(2155, 2100), {2172, std::string(34, '0')}},
           "page 6B");
}

TEST_F(DeductionPagesTest, Page6BWithoutD4RecordKeepsItsLengthWithZeros) {
  set("D1", 38, 500.00_eur);
  set("D1", 4, 300.00_eur);
  const std::string r = record("6B");
  // 2417 is page 6B's closing position 2406 plus 11, the same length as with a D4 record.
  ASSERT_EQ(r.size(), 2417u);
  // Only row 2 is set, so the total at 353 is 300, and every position from 404 to 2205, the D4
  // fields included, is '0'.
  expectAt(r, {money(13, 30000), money(353, 30000), {404, std::string(2205 - 404 + 1, '0')}},
           "page 6B");
}

TEST_F(DeductionPagesTest, Pages17And18OneCappedSequenceOverD1AndD2) {
  set("D1", 39, 100.00_eur);
  set("D1", 11, 60.00_eur);  // row 9
  set("D1", 12, 60.00_eur);  // row 10: reaches the cap
  set("D1", 36, 5.00_eur);   // row 34
  set("D2", 54, 150.00_eur);
  set("D2", 3, 30.00_eur);   // row 1: the applied total goes on from 100
  set("D2", 16, 40.00_eur);  // row 14: reaches the cap
  set("D2", 17, 10.00_eur);  // row 15, first of page 18
  set("D2", 53, 7.00_eur);   // row 51
  // One running total crosses both lists. D1 rows 9 and 10 apply 60 and 40 of D1.39 = 100, leaving
  // 20 pending at 285, and row 34 finds the cap spent. D2.54 = 150 then lets D2 row 1 apply all of
  // its 30 (total 130), and row 14 applies 20 of its 40.
  const std::string p17 = record("17");
  expectAt(p17,
           {{13, std::string(187, '0')},
            money(200, 6000),
            money(217, 6000),
            money(234, 0),
            money(251, 6000),
            money(268, 4000),
            money(285, 2000),
            money(1475, 500),
            money(1492, 0),
            money(1509, 500),
            money(1526, 3000),
            money(1543, 3000),
            money(1560, 0),
            money(2189, 4000),
            money(2206, 2000),
            money(2223, 2000)},
           "page 17");
  // Rows 15 and 51 are wholly pending. The sums at 2971, taken over both pages, are 212 = 60 + 60
  // + 5 + 30 + 40 + 10 + 7, with 150 applied and 62 pending.
  const std::string p18 = record("18");
  expectAt(p18,
           {money(13, 1000),
            money(30, 0),
            money(47, 1000),
            {1543, std::string(1020, '0')},
            money(2869, 700),
            money(2886, 0),
            money(2903, 700),
            money(2920, 1700),
            money(2937, 0),
            money(2954, 1700),
            money(2971, 21200),
            money(2988, 15000),
            money(3005, 6200)},
           "page 18");
}

TEST_F(DeductionPagesTest, Page8BTheD3Pairs) {
  set("D3", 3, 5.00_eur);
  set("D3", 33, 2.00_eur);
  set("D3", 4, 10.00_eur);
  set("D3", 34, 3.00_eur);
  set("D3", 14, 1.00_eur);
  set("D3", 44, 4.00_eur);
  set("D3", 15, 9.00_eur);
  // The first pair writes only its two amounts, at 15 and 32. The second pair adds its difference
  // 10 - 3 = 7 at 83, and D3.14 with D3.44 gives -3 at 593. The sums at 610 and 627 are 5 + 10 + 1
  // = 16 and 2 + 3 + 4 = 9, and 644 is (10 + 1) - (3 + 4) = 4.
  const std::string r = record("8B");
  expectAt(r,
           {{13, "00"},
            money(15, 500),
            money(32, 200),
            money(49, 1000),
            money(66, 300),
            money(83, 700),
            money(559, 100),
            money(576, 400),
            money(593, -300),
            // The last difference leaves D3.3 and D3.33 out.
            money(610, 1600),
            money(627, 900),
            money(644, 400),
            money(661, 900),
            {678, std::string(952, '0')}},
           "page 8B");
}

TEST_F(DeductionPagesTest, Page19CappedD2RowsAndTheDistribution) {
  set("D2", 56, 11.00_eur);
  set("D2", 65, 80.00_eur);
  set("D2", 66, 50.00_eur);
  set("L4", 18, 100.00_eur);
  // Destination amounts in euros, multiplied by 100 into cents below; the negative entries are
  // written as zero at 1288 and 1373.
  const std::int64_t dist[11] = {1000, -50, 200, 300, -10, 100, 1, 0, 0, 0, 500};
  for (int i = 0; i < 11; ++i)
    ws.A_DIST1[static_cast<std::size_t>(i)] = Money::fromCents(dist[i] * 100);
  // D2.65 = 80 and D2.66 = 50 share L4.18 = 100: the 80 is applied whole, then 20 of the 50 with
  // 30 pending, giving totals of 130, 100 and 30 at 1220. The destinations sum to 1,000 + 200 =
  // 1,200 at 1322 and 1543, with the negative entries left out.
  const std::string r = record("19");
  expectAt(r,
           {{13, std::string(510, '0')},
            money(523, 1100),
            money(540, 8000),
            money(557, 8000),
            money(574, 0),
            money(591, 0),
            money(608, 0),
            money(625, 5000),
            money(642, 2000),
            money(659, 3000),
            money(676, 0),
            money(1203, 1100),
            money(1220, 13000),
            money(1237, 10000),
            money(1254, 3000),
            money(1271, 100000),
            money(1288, 0),
            money(1305, 20000),
            money(1322, 120000),
            money(1339, 40000),
            money(1356, 30000),
            money(1373, 0),
            money(1390, 10000),
            money(1407, 100),
            money(1526, 50000),
            // 1,200 less 300 + 100 + 1 + 500.
            money(1509, 29900),
            money(1543, 120000)},
           "page 19");
  // Now 300 + 100 + 1 + 900 = 1,301 against 1,200, and the remainder at 1509 stops at zero rather
  // than going negative.
  ws.A_DIST1[10] = 900.00_eur;  // the other destinations now exceed the result
  expectAt(record("19"), {money(1509, 0), money(1526, 90000)}, "page 19");
}

TEST_F(DeductionPagesTest, Page20NetFinancialExpensesAndTheirLimit) {
  struct Case {
    const char* name;
    // Values for A_RESU1, keyed by 1-based slot number.
    std::map<int, Money> resu;
    std::initializer_list<At> expected;
  } cases[] = {
      {"operating loss: the limit is raised to the expenses",
       {{1, -10.00_eur}, {34, -50.00_eur}},
       {money(98, 5000), money(115, 5000), money(132, 0), money(149, 5000), money(166, 5000),
        money(183, -1000), money(285, 5000), money(948, 5000), money(1033, 5000), money(1373, 5000),
        money(1390, 5000), money(1407, 0), money(1424, 5000), money(1441, 5000), money(1458, 0)}},
      {"30 % of 100.05 rounds to 30.02",
       {{1, 100.05_eur}, {21, 7.00_eur}, {34, -20.00_eur}, {31, 5.00_eur}},
       {money(98, 2000), money(132, 500), money(149, 1500), money(166, 3002), money(183, 10705),
        money(200, 700), money(285, 1500), money(1373, 3002), money(1390, 1500), money(1407, 1502),
        money(1458, 1502)}},
      {"financial income above the expenses",
       {{36, 8.00_eur}, {29, 2.00_eur}, {24, 1.00_eur}, {27, 3.00_eur}},
       {money(98, -800), money(149, 0), money(166, 60), money(183, 400), money(234, 400),
        money(251, 200), money(1373, 60), money(1390, 0), money(1407, 60)}},
  };
  for (const auto& c : cases) {
    // ws is shared by the cases, so the slots an earlier case set are cleared first; record reads
    // the working set afresh each time.
    ws.A_RESU1.fill(Money());
    for (const auto& [n, value] : c.resu) ws.A_RESU1[static_cast<std::size_t>(n - 1)] = value;
    expectAt(record("20"), c.expected, c.name);
  }
}

TEST_F(DeductionPagesTest, Page2BReservesAndTheDistributionOfBothYears) {
  set("A6", 5, 1.00_eur);
  set("A6", 6, 2.00_eur);
  set("A6", 31, 50.00_eur);
  set("A6", 32, 20.00_eur);
  set("A6", 43, 10.00_eur);
  set("A6", 44, 15.00_eur);
  set("A6", 9, 100.00_eur);
  set("A6", 11, 40.00_eur);
  set("A6", 33, 5.00_eur);
  set("A6", 35, 9.00_eur);
  set("A6", 45, 7.00_eur);
  set("A6", 47, 3.00_eur);
  set("A6", 52, 2.50_eur);
  ws.A_DIST1[3] = 44.00_eur;
  ws.A_DIST1[4] = 13.00_eur;
  ws.A_DIST2[4] = 12.00_eur;
  // A6.31 - A6.32 = 30 at 81. A6.43 and A6.44 give 10, 15 and a clamped 0 at 183, and A6.9 - A6.11
  // = 60 at 353. A6.52 = 2.50 shows at 523 and 557, with 0 at 540. A_DIST1[3] shows at 251,
  // A_DIST2[4] at 829 and A_DIST1[4] at 965, and their 12 + 13 = 25 shows at 1033.
  const std::string r = record("2B");
  expectAt(r, {money(13, 100),    money(30, 200),
               money(47, 5000),   money(64, 2000),
               money(81, 3000),   money(149, 1000),
               money(166, 1500),  money(183, 0),
               money(200, 6100),  money(217, 3700),
               money(234, 3000),  money(251, 4400),
               money(319, 10000), money(336, 4000),
               money(353, 6000),  money(370, 500),
               money(387, 900),   money(404, 0),
               money(421, 700),   money(438, 300),
               money(455, 400),   money(523, 250),
               money(540, 0),     money(557, 250),
               money(574, 11450), money(591, 5200),
               money(608, 6650),  money(829, 1200),
               money(846, 1200),  money(965, 1300),
               money(982, 1300),  money(1033, 2500),
               money(1050, 2500), {1067, std::string(868, '0')}},
           "page 2B");
  // Without an excess of A6.31 over A6.32 the combined excess is zero whatever A6.43 and A6.44.
  set("A6", 32, 60.00_eur);
  set("A6", 44, 1.00_eur);
  // A6.43 - A6.44 = 9 now shows at 183, yet 234 is 0.
  expectAt(record("2B"), {money(81, 0), money(183, 900), money(234, 0)}, "page 2B");
}

TEST_F(DeductionPagesTest, AFigureWiderThanItsFieldIsRefusedWithPageAndPosition) {
  ws.M_REGDEDU[0] = "+";
  set("D7", 32, 1000.00_eur);  // times 10000 does not fit in 7 digits
  const auto pages = pageList("P ");
  const auto it = std::find_if(pages.begin(), pages.end(),
                               [](const SubmissionPage& p) { return p.code == "15"; });
  ASSERT_NE(it, pages.end());
  PageData data{ws, source};
  std::string bytes, failure;
  // When a figure does not fit, submissionBytes returns false, puts the page and 1-based position
  // into failure, and leaves bytes empty.
  EXPECT_FALSE(submissionBytes({&*it, 1}, data, bytes, failure));
  EXPECT_EQ(failure, "¡ Página 15, posición 1843: 1000.00 no cabe en 7 !"_cp);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
