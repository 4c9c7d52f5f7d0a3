// Page "3" of the accounts view: the statement of changes in equity with both years. On screen
// each group shows the previous year and then the current one over the same form lines; on
// paper the current year follows the previous one under one heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts_fixture.h"
#include "accountsoutput/accounts_pages.h"
#include "platform/money.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/sections.h"

namespace mx::accountsoutput {
namespace {
using namespace platform::literals;
using testing::AccountsTest;
using testing::kCompany;

class EquityPageTest : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    std::vector<store::SectionValues> ec(4);
    ec[0][0] = 111.00_eur;    // previous year, column 1, row 1
    ec[0][9] = 5.00_eur;      // previous year, column 1, row 10
    ec[1][40] = 7.00_eur;     // previous year, column 11, row 1
    ec[2][0] = 222.00_eur;    // current year, column 1, row 1
    ec[2][9] = 9.00_eur;      // current year, column 1, row 10
    ec[3][40] = 1000.00_eur;  // current year, column 11, row 1
    store::writeNumeric(store::areas()["DATOS"], kCompany, "EC", ec);
  }
  // The page on screen, ended with End after `spaces` pauses were passed.
  void onScreen(int spaces) {
    shell::setPrinterMode(false);
    shell::startScreenPage();
    for (int n = 0; n < spaces; ++n) con.type(' ');
    con.type(platform::key::kEnd);
    EXPECT_FALSE(equityPage());
    EXPECT_EQ(con.keysLeft(), 0u);
  }
};

TEST_F(EquityPageTest, OnScreenEachGroupShowsThePreviousYearThenTheCurrentOneOnItsOwnLines) {
  struct Case {
    int spaces;  // pauses passed before End
    const char* what;
    const char* heading;
    const char *firstLabel, *first;  // screen row 7
    const char *totalLabel, *total;  // screen row 20
    int totalColumn;
  };
  const Case cases[] = {
      {0, "group 1, previous year", "grupo 1 de 4", "A) SALDO FINAL EJERCICIO 2017",
       "       111.00", "C) SALDO FINAL EJERCICIO 2018", "       116.00", 36},
      {1, "group 1, current year", "grupo 1 de 4", "C) SALDO FINAL EJERCICIO 2018", "       222.00",
       "E) SALDO FINAL EJERCICIO 2019", "       231.00", 36},
      {6, "group 4, previous year: row totals over the eleven columns", "grupo 4 de 4",
       "A) SALDO FINAL EJERCICIO 2017", "       118.00", "C) SALDO FINAL EJERCICIO 2018",
       "       123.00", 66},
      {7, "group 4, current year", "grupo 4 de 4", "C) SALDO FINAL EJERCICIO 2018", "     1,222.00",
       "E) SALDO FINAL EJERCICIO 2019", "     1,231.00", 66},
  };
  for (const Case& c : cases) {
    onScreen(c.spaces);
    EXPECT_NE(row(4).find(c.heading), std::string::npos) << c.what << ": " << row(4);
    EXPECT_EQ(row(7, 1, 29), c.firstLabel) << c.what;
    EXPECT_EQ(row(7, c.totalColumn, 13), c.first) << c.what;
    EXPECT_EQ(row(20, 1, 29), c.totalLabel) << c.what;
    EXPECT_EQ(row(20, c.totalColumn, 13), c.total) << c.what;
  }
}

TEST_F(EquityPageTest, OnPaperTheCurrentYearFollowsThePreviousOneUnderOneHeading) {
  shell::setPrinterMode(true);
  ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
  EXPECT_TRUE(equityPage());
  EXPECT_EQ(shell::outputState().formLine, 127) << "four groups of 32 form lines, each once";
  ASSERT_TRUE(shell::endPrintedRun());
  shell::setPrinterMode(false);
  const std::vector<std::string> l = lines(work / "VISSOCIE.TXT");

  std::vector<std::string> opening, carried, closing;
  for (const std::string& text : l) {
    if (text.find("A) SALDO FINAL EJERCICIO 2017") != std::string::npos)
      opening.push_back(at(text, 36, 43));
    if (text.find("C) SALDO FINAL EJERCICIO 2018") != std::string::npos)
      carried.push_back(at(text, 36, 43));
    if (text.find("E) SALDO FINAL EJERCICIO 2019") != std::string::npos)
      closing.push_back(at(text, 36, 43));
  }
  const std::string none(13, ' '), gap(2, ' ');
  // The previous year has no totals line on paper: its "C)" line is the current year's row 1.
  EXPECT_EQ(opening,
            (std::vector<std::string>{"       111.00", "", "",
                                      none + gap + "         7.00" + gap + "       118.00"}));
  EXPECT_EQ(carried,
            (std::vector<std::string>{"       222.00", "", "",
                                      none + gap + "     1,000.00" + gap + "     1,222.00"}));
  EXPECT_EQ(closing,
            (std::vector<std::string>{"       231.00", "", "",
                                      none + gap + "     1,000.00" + gap + "     1,231.00"}));
  int headings = 0;
  for (const std::string& text : l) headings += text.find("grupo 1 de 4") != std::string::npos;
  EXPECT_EQ(headings, 1) << "the current year is not headed again";
}

}  // namespace
}  // namespace mx::accountsoutput
