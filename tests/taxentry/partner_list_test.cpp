// The partner list of a transparent entity on the list editor: each partner's amount from the
// partners' base, the unidentified partners' totals line, the refused percentages, and the
// percentages by kind of partner it leaves in the working set.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "platform/decimal.h"

using namespace mx;
using namespace mx::taxentry::testing;
using namespace mx::platform::literals;

namespace {

constexpr int kEnter = platform::key::kEnter;

// One partner typed on its row: code, representative, person, residence, name, province and
// percentage; completing the row moves to the next one.
Keys partner(const char* code, const char* residence, const char* percent) {
  return {code, kEnter, " ", "F", residence, "SOCIO", kEnter, "28", percent, kEnter};
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string t1(const std::string& code, char residence, const std::string& amount,
               const std::string& percent) {
  return record({{1, code},
                 {11, "SOCIO"},
                 {40, "28"},
                 {42, amount},
                 {52, percent},
                 {60, "F"},
                 {61, std::string(1, residence)}});
}

class PartnerList : public ListEditorTest {
 protected:
  void SetUp() override {
    ListEditorTest::SetUp();
    store::workingSet().M_BASETRAN = 10000_eur;
  }
  std::string totals() const { return row(19, 24, 54); }
};

// The totals line from column 24: its caption, the unidentified amount and percentage.
std::string totalsLine(const std::string& amount, const std::string& percent) {
  return "SOCIOS NO IDENTIFICADOS" + std::string(10, ' ') + amount + " " + percent;
}

TEST_F(PartnerList, AmountsAndTheUnidentifiedRemainderFollowThePercentages) {
  EXPECT_TRUE(
      run("T1", "TF", partner("B1", "R", "60") + partner("B2", "X", "30") + Keys{"-", kEnter}));
  EXPECT_EQ(row(8, 57, 12), "    6,000.00");
  EXPECT_EQ(row(9, 57, 12), "    3,000.00");
  EXPECT_EQ(totals(), totalsLine("    1,000.00", " 10.0000"));
  const auto& ws = store::workingSet();
  EXPECT_EQ(ws.M_RESITRAN, platform::Decimal(60));
  EXPECT_EQ(ws.M_NORETRAN, platform::Decimal(30));
  EXPECT_EQ(ws.M_NOIDTRAN, platform::Decimal(10));
  const auto saved = stored("T1");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].first.substr(41, 18), "   6000.00 60.0000");
  EXPECT_EQ(saved[1].first.substr(41, 18), "   3000.00 30.0000");
  EXPECT_EQ(saved[1].first.substr(59, 2), "FX");
}

TEST_F(PartnerList, APercentageTakingTheListBeyondAHundredOrOutOfBoundsIsRefused) {
  const struct {
    const char* name;
    Keys keys;
  } cases[] = {
      {"a third partner making 105 %",
       partner("B1", "R", "60") + partner("B2", "X", "30") +
           Keys{"B3", kEnter, " ", "F", "R", "N", kEnter, "28", "15", kEnter}},
      {"a partner above 100 %",
       Keys{"B1", kEnter, " ", "F", "R", "N", kEnter, "28", "100.0001", kEnter}},
      {"a negative partner", Keys{"B1", kEnter, " ", "F", "R", "N", kEnter, "28", "-1", kEnter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    store::workingSet().M_BASETRAN = 10000_eur;
    runUntilWaiting("T1", "TF", c.keys);
    EXPECT_GE(con.bellCount(), 1) << "the refusal's signal";
    EXPECT_EQ(con.cursorCol() >= 70 && con.cursorCol() < 78, true) << "still on the percentage";
    EXPECT_TRUE(stored("T1").empty());
  }
}

TEST_F(PartnerList, TheLiquidationRefreshesAmountsFromTheLatestBase) {
  // Saved when the base was 10,000; the base is now 2,000.
  addList("T1", {t1("B1", 'R', "   5000.00", " 50.0000"), t1("B2", 'X', "   2500.00", " 25.0000")});
  store::workingSet().M_BASETRAN = 2000_eur;
  EXPECT_TRUE(run("T1", "TF", {kEnter}, true));
  EXPECT_EQ(row(8, 57, 12), "    1,000.00");
  EXPECT_EQ(totals(), totalsLine("      500.00", " 25.0000"));
  const auto saved = stored("T1");
  EXPECT_EQ(saved[0].first.substr(41, 10), "   1000.00");
  EXPECT_EQ(saved[1].first.substr(41, 10), "    500.00");
  EXPECT_EQ(store::workingSet().M_NOIDTRAN, platform::Decimal(25));
}

TEST_F(PartnerList, AWholeListLongerThanTheScreenAddsUpToTheBase) {
  // Twenty partners of 5 % each: two screens of list rows, the whole base attributed.
  std::vector<std::string> lines;
  for (int k = 1; k <= 20; ++k)
    lines.push_back(t1("B" + std::to_string(k), k % 2 ? 'R' : 'X', "", "  5.0000"));
  addList("T1", lines);
  store::workingSet().M_BASETRAN = 1000.10_eur;
  EXPECT_TRUE(run("T1", "TF", {kEnter}, true));
  EXPECT_EQ(totals(), totalsLine("        0.00", "  0.0000"));
  const auto& ws = store::workingSet();
  EXPECT_EQ(ws.M_RESITRAN, platform::Decimal(50));
  EXPECT_EQ(ws.M_NORETRAN, platform::Decimal(50));
  EXPECT_EQ(ws.M_NOIDTRAN, platform::Decimal(0));

  // A further partner with any share is refused; one of 0 % is taken.
  freshScreen();
  store::workingSet().M_BASETRAN = 1000.10_eur;
  runUntilWaiting(
      "T1", "TF",
      {"+", platform::key::kPgDn, platform::key::kPgDn, platform::key::kDown, platform::key::kDown,
       "B21", kEnter, " ", "F", "R", "N", kEnter, "28", "0.0001", kEnter});
  EXPECT_GE(con.bellCount(), 1);
  EXPECT_GE(con.cursorCol(), 70) << "still on the percentage";
}

TEST_F(PartnerList, BlankingAPartnerShowsTheTotalsAgain) {
  addList("T1", {t1("B1", 'R', "", " 60.0000"), t1("B2", 'X', "", " 30.0000")});
  Keys keys{"+"};
  for (int i = 0; i < 10; ++i) keys.push_back(platform::key::kDel);
  keys.push_back(kEnter);
  runUntilWaiting("T1", "TF", keys);
  EXPECT_EQ(totals(), totalsLine("    7,000.00", " 70.0000"));
}

}  // namespace
