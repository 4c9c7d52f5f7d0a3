// Pages 22, 24 and 26 of the tax-return view on fixture records of the special-regime
// sections: the reserve and cooperative blocks, the imputation to the members of a grouping,
// and the joint-taxation table, at their columns in the text file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/decimal.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {
using namespace platform::literals;

// Adds nothing to the shared view fixture; each test fills its own records with set and write
// before it prints a page.
class ViewRegimesTest : public testing::ViewTest {};

// The reserve page writes the allowance, its two uses and what is left on each year's line, and
// the year's own uses on a separate line.
TEST_F(ViewRegimesTest, ReservePageWritesTheAllowancesTheirUsesAndWhatIsLeft) {
  set("D6", 17, 1000.00_eur);  // 2015: no remainder column
  set("D6", 18, 800.00_eur);   // 2016
  set("D6", 23, 300.00_eur);
  set("D6", 28, 100.00_eur);
  set("D6", 32, 55.00_eur);
  set("D6", 33, 66.00_eur);
  const std::vector<std::string> lines = printToFile(VISSO22);

  const std::string y2015 = fileLine(lines, " Dotaci\xF3n 2015");
  EXPECT_EQ(at(y2015, 15), "     1,000.00");
  // The 2015 line has no remainder column, so the slice from column 57 holds nothing at all, not
  // even the "Resto" label.
  EXPECT_EQ(at(y2015, 57, 22), "");
  const std::string y2016 = fileLine(lines, " Dotaci\xF3n 2016");
  EXPECT_EQ(at(y2016, 15), "       800.00");
  EXPECT_EQ(at(y2016, 28), "       300.00");
  EXPECT_EQ(at(y2016, 43), "       100.00");
  EXPECT_EQ(at(y2016, 57, 9), "Resto ...");
  // The remainder is the 2016 allowance less both uses: 800.00 - 300.00 - 100.00 = 400.00.
  EXPECT_EQ(at(y2016, 66), "       400.00");
  const std::string year = fileLine(lines, " Del periodo");
  EXPECT_EQ(at(year, 28), "        55.00");
  EXPECT_EQ(at(year, 43), "        66.00");
  // M_REGTRIBU is not set to "4" here, as it is in the cooperative test, so the cooperative block
  // and its heading are not written.
  EXPECT_EQ(lineIndex(lines, "Sociedades cooperativas"), -1) << "not a cooperative";
  // A '\r' left inside a line would mean a carriage return was written on its own rather than as
  // part of a line end.
  for (const std::string& l : lines)
    EXPECT_EQ(l.find('\r'), std::string::npos) << "a blank label slice moves nothing: " << l;
}

// Column 40 holds each negative amount, 53 the part the offset absorbs and 66 what is still
// pending; the offset comes from L1 field 14.
TEST_F(ViewRegimesTest, CooperativeNegativeAmountsSkipRowsOfZeroOrLess) {
  // Regime "4" turns on the cooperative block of this page.
  store::workingSet().M_REGTRIBU = "4";
  set("CO", 3, 500.00_eur);
  set("CO", 7, 600.00_eur);
  set("CO", 10, 77.00_eur);
  set("CO", 23, 1500.00_eur);
  set("D5", 3, 300.00_eur);   // 1999
  set("D5", 5, -50.00_eur);   // 2001: no value, the offset stays
  set("D5", 6, 400.00_eur);   // 2002
  set("L1", 14, 500.00_eur);  // the offset of negative amounts
  set("L1", 22, 1234.00_eur);
  const std::vector<std::string> lines = printToFile(VISSO22);

  const std::string results = fileLine(lines, " Resultados del ejercicio");
  EXPECT_EQ(at(results, 53), "       500.00");
  EXPECT_EQ(at(results, 66), "       600.00");
  EXPECT_EQ(at(fileLine(lines, " Diferencia no asignada"), 66), "        77.00");
  EXPECT_EQ(at(fileLine(lines, "Base imponible"), 53), "     1,500.00");
  struct Case {
    const char* line;
    const char *c40, *c53, *c66;
  };
  // The offset of 500.00 first takes all of 1999's 300.00, leaving 1999 nothing pending; the 2001
  // row is blank because -50.00 is not above zero; 2002 then gets the remaining 200.00 of its
  // 400.00, leaving 200.00 pending, and the totals are 700.00, 500.00 and 200.00.
  const Case cases[] = {
      {" Cuota negativa 1999", "       300.00", "       300.00", ""},
      {" Cuota negativa 2001", "", "", ""},
      {" Cuota negativa 2002", "       400.00", "       200.00", "       200.00"},
      {"Total cuotas negativas", "       700.00", "       500.00", "       200.00"},
      {"Cuota \xEDntegra", "     1,234.00", "", "     1,234.00"},
  };
  for (const Case& c : cases) {
    const std::string l = fileLine(lines, c.line);
    EXPECT_EQ(at(l, 40), c.c40) << c.line;
    EXPECT_EQ(at(l, 53), c.c53) << c.line;
    EXPECT_EQ(at(l, 66), c.c66) << c.line;
  }
}

// Records exist but the regime is not "4", so the page is skipped; it is driven step by step
// rather than through printToFile so the output state can be read around the call.
TEST_F(ViewRegimesTest, WithoutItsRecordsAndRegimeThePageIsPassedOver) {
  set("D5", 3, 300.00_eur);
  set("CO", 3, 500.00_eur);
  const shell::testing::InFolder here(folder.path());
  shell::setPrinterMode(true);
  ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
  const int before = shell::outputState().MLIN;
  EXPECT_TRUE(VISSO22());
  // The counters are pinned to fixed values, so any change in how many lines the passed-over page
  // takes up shows here.
  EXPECT_EQ(shell::outputState().MLIN - before, 47);
  EXPECT_EQ(shell::outputState().formLine, 46);
  ASSERT_TRUE(shell::endPrintedRun());
  const std::vector<std::string> lines = fileLines();
  // Neither the cooperative rows nor the results line reach the file.
  EXPECT_EQ(lineIndex(lines, " Cuota negativa 1999"), -1);
  EXPECT_EQ(lineIndex(lines, " Resultados del ejercicio"), -1);
}

// Twenty negative amounts are written, more than the report area holds at once, so the page has to
// pause partway through them.
TEST_F(ViewRegimesTest, OnScreenTheCooperativeNegativeAmountsStayInTheReportArea) {
  store::workingSet().M_REGTRIBU = "4";
  for (int n = 3; n <= 22; ++n) set("D5", n, 10.00_eur);
  shell::setPrinterMode(false);
  shell::startScreenPage();
  // The rows below the report area are captured before the page runs, so any block that overflows
  // into them will show up when they are compared afterwards.
  const std::vector<std::string> below = {row(22), row(23), row(24)};
  // Pauses: after the cooperative block, after the tenth amount, at the end.
  for (int pause = 1; pause <= 3; ++pause) con.type(' ');
  EXPECT_TRUE(VISSO22());
  // Every typed key was read, so the page stopped at least at the three pauses.
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ((std::vector<std::string>{row(22), row(23), row(24)}), below);
}

// The base in L1 field 3 is imputed by each member's coefficient and by the rate rows of T2; the
// part no listed member accounts for goes to the unidentified members.
TEST_F(ViewRegimesTest, GroupingPageImputesTheBaseToTheMembersByTheirCoefficients) {
  struct Case {
    const char* type;
    platform::Money base;
    const char* share;    // residents' share at 71
    const char* member;   // the first member's part at 57
    const char* byRate;   // the first imputation row at 26
    const char* unknown;  // the unidentified members' part
  };
  // With type "3" and base 10,000.00, the first member gets 60 % (6,000.00) and the unidentified
  // members get 14.5 % (1,450.00); type "1" with a loss imputes nothing, type "4" hides the
  // residents' share, and a loss under type "3" is imputed but leaves the rate row blank.
  const Case cases[] = {
      {"3", 10000.00_eur, " 85.50", "     6,000.00", "     4,000.00", "     1,450.00"},
      {"1", -1000.00_eur, " 85.50", "", "", ""},  // a loss is not imputed
      {"4", -1000.00_eur, "", "      -600.00", "", "      -145.00"},
      {"3", -1000.00_eur, " 85.50", "      -600.00", "", "      -145.00"},
  };
  // Two members with coefficients of 60.0000 and 25.5; only the first carries the flags and
  // province checked below.
  write("T1", {record({{1, "B11111111"},
                       {11, "SOCIO UNO SL"},
                       {40, "28"},
                       {52, " 60.0000"},
                       {60, "R"},
                       {61, "E"},
                       {62, "1"}}),
               record({{1, "B22222222"}, {11, "SOCIO DOS SA"}, {40, "08"}, {52, " 25.5"}})});
  set("A1", 3, 5000.00_eur);
  set("T2", 11, 4000.00_eur);
  set("T2", 3, 25.00_eur);
  store::WorkingSet& ws = store::workingSet();
  ws.M_REGTRIBU = "3";
  ws.M_RESITRAN = 85.5_dec;
  // The member records stay the same throughout; each case only changes the type and the base.
  for (const Case& c : cases) {
    ws.M_TIPOTRAN = c.type;
    set("L1", 3, c.base);
    const std::vector<std::string> lines = printToFile(VISSO24);
    const std::string tag = std::string("type ") + c.type + " base " + c.base.toString();
    EXPECT_EQ(at(fileLine(lines, " Porcentaje de la base"), 71, 6), c.share) << tag;
    EXPECT_EQ(at(fileLine(lines, "Resultado de la cuenta"), 66), "     5,000.00") << tag;
    const std::string first = fileLine(lines, "B11111111");
    EXPECT_EQ(first.substr(1, 10), "B11111111 ") << tag;
    EXPECT_EQ(at(first, 13, 1), "1") << tag;
    EXPECT_EQ(at(first, 17, 1), "R") << tag;
    // The first member's "E" flag is printed only under type "4".
    EXPECT_EQ(at(first, 21, 1), std::string(c.type) == "4" ? "E" : "") << tag;
    EXPECT_EQ(at(first, 24, 12), "SOCIO UNO SL") << tag;
    EXPECT_EQ(at(first, 55, 2), "28") << tag;
    EXPECT_EQ(at(first, 57), c.member) << tag;
    EXPECT_EQ(at(first, 71, 8), " 60.0000") << tag;
    const std::string rate = fileLine(lines, " Base imputable 1");
    EXPECT_EQ(at(rate, 26), c.byRate) << tag;
    // The rate 25.00 from T2 field 3 shows only when the imputation row has an amount.
    EXPECT_EQ(at(rate, 56, 6), *c.byRate ? " 25.00" : "") << tag;
    const std::string unknown = fileLine(lines, std::string(23, ' ') + "SOCIOS NO IDENTIFICADOS");
    EXPECT_EQ(at(unknown, 57), c.unknown) << tag;
    // The unidentified coefficient is what the members leave over: 100 - 60.0000 - 25.5 = 14.5000.
    EXPECT_EQ(at(unknown, 71, 8), " 14.5000") << tag;
  }
}

// The foral part is shared out in proportion to the four territories' percentages, which add up to
// 110 here, so the first territory gets 1,000.01 × 20 / 110 = 181.82.
TEST_F(ViewRegimesTest, JointTaxationPageSharesTheForalPartByTheTerritoriesPercentages) {
  set("TR", 3, 10000.00_eur);
  set("TR", 6, 2000.00_eur);
  set("TR", 11, 2000.00_eur);  // 20 %
  set("TR", 12, 3000.00_eur);  // 30 %
  set("TR", 13, 5000.00_eur);  // 50 %
  set("TR", 14, 1000.00_eur);  // 10 %, the fourth territory's
  set("L5", 6, 1000.01_eur);   // the year's tax, foral part
  set("L5", 10, 10.00_eur);    // first instalment, foral part
  set("L6", 4, 50.00_eur);     // the first territory's first instalment
  const std::vector<std::string> lines = printToFile(VISSO26);

  // The total volume comes from TR field 3, and each territory's percentage is its volume over
  // that total: 2,000 / 10,000 gives 20.00.
  EXPECT_EQ(at(fileLine(lines, " Volumen de operaciones total"), 53), "    10,000.00");
  const std::string alava = fileLine(lines, " Araba");
  EXPECT_EQ(at(alava, 53), "     2,000.00");
  EXPECT_EQ(at(alava, 69, 6), " 20.00");
  struct Case {
    const char* line;
    const char *t1, *t2, *t3, *rest, *foral;
  };
  // On each row, the rest column is the foral column less the first three territories: 10.00 -
  // 50.00 = -40.00 on the first instalment, and 0 - 859.10 on the differences, whose foral column
  // is blank.
  const Case cases[] = {
      {" Cuota ej.", "       181.82", "       272.73", "       454.55", "        90.91",
       "     1,000.01"},
      {" Pago fr. 1", "        50.00", "", "", "       -40.00", "        10.00"},
      {" Cuota dif.", "       131.82", "       272.73", "       454.55", "      -859.10", ""},
      {" L\xEDquido", "       131.82", "       272.73", "       454.55", "      -859.10", ""},
  };
  for (const Case& c : cases) {
    const std::string l = fileLine(lines, c.line);
    EXPECT_EQ(at(l, 14), c.t1) << c.line;
    EXPECT_EQ(at(l, 27), c.t2) << c.line;
    EXPECT_EQ(at(l, 40), c.t3) << c.line;
    EXPECT_EQ(at(l, 53), c.rest) << c.line;
    EXPECT_EQ(at(l, 66), c.foral) << c.line;
  }
}

// Half of 0.05 is 0.025. The first territory's share rounds up to 0.03, and the second territory,
// the last one with a percentage, takes what is left: 0.02.
TEST_F(ViewRegimesTest, JointTaxationPageLeavesTheRoundingToTheLastTerritoryWithAPercentage) {
  set("TR", 11, 5000.00_eur);  // 50 %
  set("TR", 12, 5000.00_eur);  // 50 %
  set("L5", 6, 0.05_eur);
  const std::string tax = fileLine(printToFile(VISSO26), " Cuota ej.");
  EXPECT_EQ(at(tax, 14), "         0.03");
  EXPECT_EQ(at(tax, 27), "         0.02");
  EXPECT_EQ(at(tax, 53), "") << "the fourth territory has no percentage: no share";
  EXPECT_EQ(at(tax, 66), "         0.05");
}

// With no TR record there are no percentages, so nothing is shared out and the rest column takes
// the whole foral part.
TEST_F(ViewRegimesTest, JointTaxationWithoutTheVolumeRecordLeavesItsLinesEmpty) {
  set("L5", 6, 1000.00_eur);
  const std::vector<std::string> lines = printToFile(VISSO26);
  EXPECT_EQ(at(fileLine(lines, " Volumen de operaciones total"), 53), "");
  EXPECT_EQ(at(fileLine(lines, " Estado"), 69, 6), "");
  const std::string tax = fileLine(lines, " Cuota ej.");
  EXPECT_EQ(at(tax, 14), "") << "no percentages: nothing shared out";
  EXPECT_EQ(at(tax, 53), "     1,000.00") << "the rest keeps the whole foral part";
  EXPECT_EQ(at(tax, 66), "     1,000.00");
}

}  // namespace
}  // namespace mx::taxoutput
