// Page 10 of the tax-return view: the current year's statement of changes in equity in four
// groups of three columns, with its subtotals, on screen (one group per screen, End stops the
// page) and in the text file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/sections.h"
#include "taxoutput/view_pages.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {
using namespace platform::literals;
using platform::Money;

class ViewEquityTest : public testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::vector<store::SectionValues> ec(4);
    ec[0][0] = 999.00_eur;  // the previous year: not on this page
    // Current year, column 1, rows 1 to 10.
    const Money column1[] = {100.00_eur, 10.00_eur, -5.00_eur, 20.00_eur, 7.00_eur,
                             3.00_eur,   1.00_eur,  2.00_eur,  4.00_eur,  50.00_eur};
    for (std::size_t r = 0; r < 10; ++r) ec[2][r] = column1[r];
    ec[2][10] = 200.00_eur;   // column 2, row 1
    ec[2][30] = 300.00_eur;   // column 4, row 1
    ec[3][40] = 1000.00_eur;  // column 11, row 1 (fourth record)
    ec[3][32] = 8.00_eur;     // column 10, row 3
    store::writeNumeric(store::areas()["DATOS"], taxentry::testing::kCompany, "EC", ec);
  }
};

TEST_F(ViewEquityTest, OnScreenEachGroupHasItsRowsAndSubtotalsAtTheEntryRows) {
  shell::setPrinterMode(false);
  shell::startScreenPage();
  con.type(platform::key::kEnd);  // at the first pause
  EXPECT_FALSE(VISSO10());
  EXPECT_EQ(con.keysLeft(), 0u);
  struct Case {
    int row;
    const char *c36, *c51;
  };
  const Case cases[] = {
      {7, "       100.00", "       200.00"},   // row 1
      {8, "        10.00", ""},                // row 2
      {9, "        -5.00", ""},                // row 3
      {10, "       105.00", "       200.00"},  // rows 1 to 3
      {11, "        20.00", ""},               // row 4
      {12, "        10.00", ""},               // rows 5 and 6
      {13, "         7.00", ""},               // row 5
      {15, "         7.00", ""},               // rows 7 to 9
      {19, "        50.00", ""},               // row 10
      {20, "       192.00", "       200.00"},  // rows 1 to 10
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row(c.row, 36, 13), c.c36 == std::string() ? std::string(13, ' ') : c.c36)
        << "screen row " << c.row;
    EXPECT_EQ(row(c.row, 51, 13), c.c51 == std::string() ? std::string(13, ' ') : c.c51)
        << "screen row " << c.row;
  }
  EXPECT_EQ(row(7, 1, 29), "C) SALDO FINAL EJERCICIO 2018");
  EXPECT_NE(row(4).find("grupo 1 de 4"), std::string::npos) << "End kept the second group away";
}

TEST_F(ViewEquityTest, OnScreenTheLastGroupTotalsEachRowOverAllColumns) {
  shell::setPrinterMode(false);
  shell::startScreenPage();
  for (int pause = 1; pause <= 3; ++pause) con.type(' ');
  con.type(platform::key::kEnd);
  EXPECT_FALSE(VISSO10());
  EXPECT_NE(row(4).find("grupo 4 de 4"), std::string::npos);
  EXPECT_EQ(row(7, 51, 13), "     1,000.00") << "column 11";
  EXPECT_EQ(row(7, 66, 13), "     1,600.00") << "row 1 over the eleven columns";
  EXPECT_EQ(row(9, 36, 13), "         8.00") << "column 10";
  EXPECT_EQ(row(9, 66, 13), "         3.00") << "row 3: -5.00 + 8.00";
  EXPECT_EQ(row(20, 66, 13), "     1,700.00");
}

TEST_F(ViewEquityTest, TheTextFileHoldsTheFourGroupsOfTheCurrentYearOnly) {
  const std::vector<std::string> lines = printToFile(VISSO10);
  std::vector<std::string> firstRows;
  for (int from = 0, i; (i = lineIndex(lines, "C) SALDO FINAL EJERCICIO 2018", from)) >= 0;
       from = i + 1)
    firstRows.push_back(at(lines[static_cast<std::size_t>(i)], 36, 43));
  const std::string none(13, ' '), gap(2, ' ');
  EXPECT_EQ(firstRows, (std::vector<std::string>{
                           "       100.00" + gap + "       200.00",
                           "       300.00",
                           "",
                           none + gap + "     1,000.00" + gap + "     1,600.00",
                       }));
  EXPECT_EQ(lineIndex(lines, "A) SALDO FINAL EJERCICIO 2017"), -1);
  for (const std::string& l : lines) EXPECT_EQ(l.find("999.00"), std::string::npos) << l;
}

}  // namespace
}  // namespace mx::taxoutput
