/*
 * Tests loadWorkingSet, which fills a WorkingSet's money arrays and regime variables from sections
 * read through the SectionSource interface, and WorkingSet::reset. FakeSections stands in for the
 * tables: numbers holds the numeric records of each section code in order, texts the 78-character
 * text lines, and i3 builds such a line with strings placed at 1-based positions. Each test fills
 * a fake, loads it and checks the fields; a code the fake lacks yields an empty vector, which the
 * loader must read as zeros and default flags.
 */
#include "store/working_set.h"

#include <gtest/gtest.h>

#include <map>

using namespace mx::store;
using namespace mx::platform::literals;
using mx::platform::Decimal;
using mx::platform::Money;

namespace {

// Sections held in memory, as the loader would find them in the tables.
class FakeSections : public SectionSource {
 public:
  // std::less<> lets find take the string_view passed to numeric and text without building a
  // std::string.
  std::map<std::string, std::vector<SectionValues>, std::less<>> numbers;
  std::map<std::string, std::vector<std::string>, std::less<>> texts;

  // Appends a zeroed record and returns a reference into the vector; that reference stays valid
  // only until the next add for the same code, since emplace_back may reallocate.
  SectionValues& add(const std::string& code) {
    return numbers[code].emplace_back(SectionValues{});
  }
  std::vector<SectionValues> numeric(std::string_view code) override {
    auto it = numbers.find(code);
    // Returns a copy, so the loader cannot change what the fake holds.
    return it == numbers.end() ? std::vector<SectionValues>{} : it->second;
  }
  std::vector<std::string> text(std::string_view code) override {
    auto it = texts.find(code);
    return it == texts.end() ? std::vector<std::string>{} : it->second;
  }
};

// An "I3" text with the given characters at the given 1-based positions.
std::string i3(std::initializer_list<std::pair<int, const char*>> at) {
  // 78 spaces, the width of the TEXTO field.
  std::string t(78, ' ');
  for (auto [pos, s] : at) t.replace(pos - 1, std::string_view(s).size(), s);
  return t;
}

}  // namespace

TEST(WorkingSetLoader, MissingSectionsReadAsZerosAndBlankRegime) {
  WorkingSet ws;
  // Pre-filled with 5.00 so the test shows the loader clears arrays whose sections are missing
  // instead of leaving them untouched.
  ws.A_ACTI1.fill(5.00_eur);
  ws.A_DIST2.fill(5.00_eur);
  ws.A_DEDUC.fill(5.00_eur);
  FakeSections none;
  loadWorkingSet(ws, none);
  for (Money v : ws.A_ACTI1) EXPECT_EQ(v, Money());
  for (Money v : ws.A_DIST2) EXPECT_EQ(v, Money());
  for (Money v : ws.A_DEDUC) EXPECT_EQ(v, Money());
  EXPECT_EQ(ws.M_REGTRIBU, "0");
  EXPECT_EQ(ws.M_TIPOTRAN, " ");
  EXPECT_EQ(ws.M_REDUDIME, "0");
  // With no partners the unidentified share is the whole 100 percent.
  EXPECT_EQ(ws.M_NOIDTRAN, 100);
}

// (Values are rounded to the cent as the table is read: see the sections' tests.)
TEST(WorkingSetLoader, BalanceAndProfitRecordsFillTheirArrays) {
  FakeSections s;
  // Four B records with 1.01, 2.01, 3.01 and 4.01, which land in A_ACTI1, A_PASI1, A_ACTI2 and
  // A_PASI2 in that record order.
  for (int r = 0; r < 4; ++r) s.add("B ")[0] = Money::fromCents(100 * (r + 1) + 1);
  s.numbers["B "][1][31] = 32.00_eur;  // slot 32 of equity, current year
  // In the first PE record slots 0 to 49 fill A_RESU1 and slots 50 to 62 fill the 13 elements of
  // A_DIST1; slot 50 of the second PE record is A_DIST2[0].
  auto& pe1 = s.add("PE");
  pe1[49] = 50.00_eur;  // last profit-and-loss line
  pe1[50] = 51.00_eur;  // first distribution element
  pe1[62] = 63.00_eur;  // last distribution element
  s.add("PE")[50] = -7.01_eur;
  WorkingSet ws;
  loadWorkingSet(ws, s);
  EXPECT_EQ(ws.A_ACTI1[0], 1.01_eur);
  EXPECT_EQ(ws.A_PASI1[0], 2.01_eur);
  EXPECT_EQ(ws.A_PASI1[31], 32.00_eur);
  EXPECT_EQ(ws.A_ACTI2[0], 3.01_eur);
  EXPECT_EQ(ws.A_PASI2[0], 4.01_eur);
  EXPECT_EQ(ws.A_RESU1[49], 50.00_eur);
  EXPECT_EQ(ws.A_DIST1[0], 51.00_eur);
  EXPECT_EQ(ws.A_DIST1[12], 63.00_eur);
  EXPECT_EQ(ws.A_DIST2[0], -7.01_eur);
}

// Position 4 set with position 53 at "1" gives "4", at "2" gives "5", and alone gives "1";
// position 7 also set gives "0", as does position 47 without position 4, and a blank line.
TEST(WorkingSetLoader, RateClassFollowsTheFirstRuleThatApplies) {
  struct Case {
    std::string text;
    const char* redudime;
  } cases[] = {
      {i3({{4, "+"}, {53, "1"}}), "4"},
      {i3({{4, "+"}, {53, "2"}}), "5"},
      {i3({{4, "+"}}), "1"},
      {i3({{4, "+"}, {7, "+"}, {53, "1"}}), "0"},
      {i3({{47, "+"}, {53, "2"}}), "0"},
      {i3({}), "0"},
  };
  for (const auto& c : cases) {
    FakeSections s;
    s.texts["I3"] = {c.text};
    WorkingSet ws;
    loadWorkingSet(ws, s);
    EXPECT_EQ(ws.M_REDUDIME, c.redudime) << c.text;
  }
}

TEST(WorkingSetLoader, RegimeVariablesComeFromTheirPositions) {
  FakeSections s;
  // Position 1 is the regime, 2 and 3 the group and combined flags, 43 to 44 a two-digit number,
  // 45 the transparency type and 46 the merger flag.
  s.texts["I3"] = {i3({{1, "3"}, {2, "+"}, {3, "+"}, {43, "25"}, {45, "4"}, {46, "+"}})};
  WorkingSet ws;
  loadWorkingSet(ws, s);
  EXPECT_EQ(ws.M_REGTRIBU, "3");
  EXPECT_EQ(ws.M_REGGRUPO, "+");
  EXPECT_EQ(ws.M_REGCONJU, "+");
  EXPECT_EQ(ws.M_TIPOCOOP, 25);
  EXPECT_EQ(ws.M_TIPOTRAN, "4");
  EXPECT_EQ(ws.M_REGFUSIO, "+");
}

TEST(WorkingSetLoader, PartnersPercentagesAddUpByKind) {
  // Each partner line holds its percentage at position 52 and its kind at position 61.
  auto partner = [](const char* pct, const char* kind) { return i3({{52, pct}, {61, kind}}); };
  FakeSections s;
  s.texts["I3"] = {i3({{1, "3"}})};
  s.texts["T1"] = {partner(" 30.5000", "R"), partner(" 20.0000", "R"), partner(" 10.0000", "X")};
  WorkingSet ws;
  loadWorkingSet(ws, s);
  EXPECT_EQ(ws.M_RESITRAN, 50.5_dec);
  EXPECT_EQ(ws.M_NORETRAN, 10);
  // R partners add to 30.5 + 20 = 50.5, other kinds to 10, and the rest is 100 - 50.5 - 10 = 39.5.
  EXPECT_EQ(ws.M_NOIDTRAN, 39.5_dec);

  s.texts["I3"] = {i3({{1, "0"}})};  // not transparent: the partners are not counted
  // Loading again into the same set with regime "0" resets the partner totals to 0 and 100 instead
  // of keeping the previous results.
  loadWorkingSet(ws, s);
  EXPECT_EQ(ws.M_RESITRAN, 0);
  EXPECT_EQ(ws.M_NOIDTRAN, 100);
}

TEST(WorkingSetLoader, DeductionFlagsFollowTheirSections) {
  struct Case {
    const char* code;
    int slot;
    Money value;
    const char* regtribu;
    std::array<const char*, 7> flags;
    // Each case puts one value in one slot of one section and checks the seven deduction flags and
    // M_RESERCAN. The cases show a record raising a flag even at zero or below, regime "4"
    // suppressing the D5 flag, and neighbouring slots such as D2 52 or D6 14 raising none.
    const char* resercan;
  } cases[] = {
      {"D5", 1, Money(), "0", {"+", " ", " ", " ", " ", " ", " "}, " "},   // exists, even zero
      {"D5", 1, 9.00_eur, "4", {" ", " ", " ", " ", " ", " ", " "}, " "},  // cooperative
      {"A6", 40, -1.00_eur, "0", {"+", " ", " ", " ", " ", " ", " "}, " "},
      {"D7", 1, Money(), "0", {"+", " ", " ", " ", " ", " ", " "}, " "},
      {"D3", 14, 1.00_eur, "0", {" ", "+", " ", " ", " ", " ", " "}, " "},
      {"D8", 15, 2.00_eur, "0", {" ", "+", " ", " ", " ", " ", " "}, " "},
      {"D8", 13, 2.00_eur, "0", {" ", "+", " ", " ", " ", " ", " "}, " "},
      {"D8", 27, 2.00_eur, "0", {" ", " ", " ", " ", " ", " ", " "}, " "},
      {"D1", 2, 1.00_eur, "0", {" ", " ", "+", " ", " ", " ", " "}, " "},
      {"D4", 22, 1.00_eur, "0", {" ", " ", "+", " ", " ", " ", " "}, " "},
      {"D1", 34, 1.00_eur, "0", {" ", " ", " ", "+", "+", " ", " "}, " "},
      {"D2", 51, 1.00_eur, "0", {" ", " ", " ", "+", "+", " ", " "}, " "},
      {"D2", 52, 1.00_eur, "0", {" ", " ", " ", " ", " ", " ", " "}, " "},
      {"D3", 13, 1.00_eur, "0", {" ", " ", " ", " ", " ", "+", " "}, " "},
      {"A6", 41, 1.00_eur, "0", {" ", " ", " ", " ", " ", " ", "+"}, " "},
      {"A6", 48, 1.00_eur, "0", {" ", " ", " ", " ", " ", " ", "+"}, " "},
      {"D6", 31, 1.00_eur, "0", {" ", " ", " ", " ", " ", " ", " "}, "+"},
      {"D6", 14, 1.00_eur, "0", {" ", " ", " ", " ", " ", " ", " "}, " "},
  };
  for (const auto& c : cases) {
    FakeSections s;
    s.texts["I3"] = {i3({{1, c.regtribu}})};
    // Slots in the table are 1-based, hence the minus one.
    s.add(c.code)[c.slot - 1] = c.value;
    WorkingSet ws;
    loadWorkingSet(ws, s);
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(ws.M_REGDEDU[k], c.flags[k]) << c.code << " slot " << c.slot << " flag " << k + 1;
    EXPECT_EQ(ws.M_RESERCAN, c.resercan) << c.code << " slot " << c.slot;
  }
}

TEST(WorkingSetLoader, DeductionSummaryElementByElement) {
  FakeSections s;
  auto& d1 = s.add("D1");
  auto& d2 = s.add("D2");
  auto& d3 = s.add("D3");
  auto& d4 = s.add("D4");
  auto& d7 = s.add("D7");
  auto& d8 = s.add("D8");
  auto set = [](SectionValues& v, int from, int to, Money x) {
    // Sets items from to to, both 1-based and inclusive, to x.
    for (int k = from; k <= to; ++k) v[k - 1] = x;
  };
  set(d1, 1, 1, 1.50_eur);
  set(d1, 2, 8, 1.00_eur);   // 7
  set(d1, 9, 34, 2.00_eur);  // 52
  set(d2, 1, 51, 1.00_eur);  // 51
  set(d2, 53, 53, 4.25_eur);
  set(d2, 63, 70, 3.00_eur);  // 24
  set(d3, 1, 12, 0.10_eur);   // 1.2, where doubles drift
  set(d3, 14, 27, 0.01_eur);  // 0.14
  // D4 items 1 to 7 hold 10.00 to 70.00 and are copied one to one into summary elements 11 to 17.
  for (int k = 1; k <= 7; ++k) d4[k - 1] = Money::fromCents(k * 1000);
  set(d4, 8, 22, 1.00_eur);  // 15
  set(d4, 24, 24, 99.00_eur);
  set(d7, 12, 18, 2.00_eur);  // 14
  set(d7, 44, 44, 8.00_eur);
  set(d7, 45, 48, 5.00_eur);  // 20
  set(d8, 13, 14, 6.00_eur);  // 12
  set(d8, 15, 22, 1.00_eur);  // 8
  set(d8, 23, 26, 2.00_eur);  // 8
  WorkingSet ws;
  loadWorkingSet(ws, s);
  // Elements never assigned below, such as 4, 9, 19 to 23 and 25 to 27, must stay zero. Element 3
  // is 26 items × 2.00 = 52.00, and element 8 is 12 × 0.10, exactly 1.20 because Money counts
  // cents.
  std::array<Money, 33> expected{};
  auto el = [&](int k) -> Money& { return expected[k - 1]; };
  el(1) = 1.50_eur, el(2) = 7.00_eur, el(3) = 52.00_eur, el(5) = 24.00_eur, el(6) = 51.00_eur;
  el(7) = 4.25_eur, el(8) = 1.20_eur, el(24) = 0.14_eur, el(10) = 99.00_eur, el(18) = 15.00_eur;
  el(28) = 14.00_eur, el(32) = 20.00_eur, el(33) = 8.00_eur, el(29) = 8.00_eur;
  el(30) = 8.00_eur, el(31) = 12.00_eur;
  for (int k = 1; k <= 7; ++k) el(10 + k) = Money::fromCents(k * 1000);
  for (int k = 1; k <= 33; ++k) EXPECT_EQ(ws.A_DEDUC[k - 1], expected[k - 1]) << k;
}

TEST(WorkingSetLoader, DeductionSummaryStaysZeroWithoutTheFirstFourFlags) {
  FakeSections s;
  // D3 item 1 alone raises only the sixth flag, and element 8, which D3 items 1 to 12 feed, stays
  // zero without one of the first four flags.
  s.add("D3")[0] = 5.00_eur;  // only the sixth flag
  WorkingSet ws;
  loadWorkingSet(ws, s);
  EXPECT_EQ(ws.M_REGDEDU[5], "+");
  EXPECT_EQ(ws.A_DEDUC[7], Money());
}

TEST(WorkingSet, ResetGivesTheStartUpValues) {
  WorkingSet ws;
  ws.A_PASI2.fill(1.00_eur);
  ws.M_TIPOTRAN = "5";
  ws.M_REGDEDU[3] = "+";
  // reset sets M_TIPOTRAN to "1", unlike a load with no I3 text, which leaves it blank.
  ws.reset();
  EXPECT_EQ(ws.A_PASI2[31], Money());
  EXPECT_EQ(ws.M_TIPOTRAN, "1");
  EXPECT_EQ(ws.M_REGDEDU[3], " ");
  // A_REGIM and A_CARGO are fixed tables that reset leaves as they are.
  EXPECT_EQ(A_REGIM[6], "SOC.INVER.INMOB./FDO.INV.FIN.(1%)");
  EXPECT_EQ(A_CARGO[11], "REPRESENTANTE ");
}
