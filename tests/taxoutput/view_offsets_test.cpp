// Pages 15, 16 and 17 of the tax-return view on fixture deduction records: the limit and cap
// splits at their columns in the text file, the blocks passed over when their records are
// missing (paper keeps its place), and the pauses on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"
#include "view_fixture.h"

namespace mx::taxoutput {
namespace {
using namespace platform::literals;

// Uses the view fixture as it is; gtest builds a new fixture object for each test, so values set
// in one test do not reach the next.
class ViewOffsetsTest : public testing::ViewTest {};

TEST_F(ViewOffsetsTest, NegativeBasesAreSetAgainstTheOffsetInOrder) {
  set("D5", 3, 1000.00_eur);  // 1996
  set("D5", 4, -200.00_eur);  // 1997: below zero, raises what is left of the offset
  set("D5", 5, 5000.00_eur);  // 1998
  set("A6", 27, 3000.00_eur);
  set("A6", 42, -150.00_eur);
  // The period's offset of 3000 (A6 27) is applied to the oldest year first. 1996 takes its 1000,
  // and the negative 1997 amount of -200 gives 200 back. So 1998 takes 3000 - 1000 + 200 = 2200
  // and keeps 5000 - 2200 = 2800 pending. The total row sums each column to 5800, 3000 and 2800.
  const std::vector<std::string> lines = printToFile(VISSO15);

  // Expected text at columns 40 (start), 53 (applied) and 66 (pending) of the file line that
  // begins with `line`. An empty expectation means `at` must yield an empty string there, as for
  // 1999, which has no amount set.
  struct Case {
    const char* line;
    const char *start, *applied, *pending;
  };
  const Case cases[] = {
      {" Ejercicio 1996", "     1,000.00", "     1,000.00", ""},
      {" Ejercicio 1997", "      -200.00", "      -200.00", ""},
      {" Ejercicio 1998", "     5,000.00", "     2,200.00", "     2,800.00"},
      {" Ejercicio 1999", "", "", ""},
      {"Total bases imponibles", "     5,800.00", "     3,000.00", "     2,800.00"},
  };
  for (const Case& c : cases) {
    const std::string l = fileLine(lines, c.line);
    EXPECT_EQ(at(l, 40), c.start) << c.line;
    EXPECT_EQ(at(l, 53), c.applied) << c.line;
    EXPECT_EQ(at(l, 66), c.pending) << c.line;
  }
  // The period's base of -150 (A6 42) comes out as a positive 150 at both the start column and the
  // pending column 66.
  const std::string negative = fileLine(lines, "Base imponible negativa del periodo");
  EXPECT_EQ(at(negative, 40), "       150.00");
  EXPECT_EQ(at(negative, 66), "       150.00");
}

TEST_F(ViewOffsetsTest, APositiveTaxBaseShowsZeroAtBothColumns) {
  // D5 is made present with no amounts and the period's base is positive, so the negative-base
  // line must show a bare zero rather than an amount.
  exists("D5");
  set("A6", 42, 10.00_eur);
  const std::string l = fileLine(printToFile(VISSO15), "Base imponible negativa del periodo");
  EXPECT_EQ(at(l, 40), "            0");
  EXPECT_EQ(at(l, 66), "            0");
}

TEST_F(ViewOffsetsTest, ACooperativePassesOverTheNegativeBasesAndPaperKeepsItsPlace) {
  set("D5", 3, 1000.00_eur);
  set("D7", 3, 700.00_eur);
  // The same records are printed twice, once under the default regime and once with M_REGTRIBU
  // "4", so the line indexes of the two outputs can be compared.
  const std::vector<std::string> regular = printToFile(VISSO15);
  store::workingSet().M_REGTRIBU = "4";
  const std::vector<std::string> cooperative = printToFile(VISSO15);

  EXPECT_GE(lineIndex(regular, " Ejercicio 1996"), 0);
  // Under regime "4" neither the D5 year rows nor their total line appear in the file.
  EXPECT_EQ(lineIndex(cooperative, " Ejercicio 1996"), -1);
  EXPECT_EQ(lineIndex(cooperative, "Total bases"), -1);
  const int d7 = lineIndex(regular, " Amortiz. 2013");
  ASSERT_GE(d7, 0);
  // The D7 block sits at the same line index with or without the D5 rows, which shows the
  // passed-over block still takes its lines.
  EXPECT_EQ(lineIndex(cooperative, " Amortiz. 2013"), d7) << "the next block at the same line";
  EXPECT_EQ(at(cooperative[static_cast<std::size_t>(d7)], 18), "       700.00");
  EXPECT_EQ(cooperative[static_cast<std::size_t>(d7 - 4)], "") << "25 lines left blank";
}

TEST_F(ViewOffsetsTest, CarriedForwardRowsShowRateAndSplitAgainstTheirLimits) {
  set("D7", 3, 1000.00_eur);  // row 1: origin
  set("D7", 25, 5.00_eur);    // its rate
  set("D7", 14, 50.00_eur);   // its pending deduction
  set("D7", 4, 2000.00_eur);  // row 2: no rate
  set("D7", 15, 100.00_eur);  // pending
  set("D7", 41, 120.00_eur);  // the first block's limit
  set("D7", 32, 5.00_eur);    // the total line's rate
  set("D7", 42, 400.00_eur);  // second block, row 40
  set("D7", 47, 40.00_eur);
  set("D7", 57, 0.00_eur);   // no room left
  set("D7", 46, 80.00_eur);  // the further deduction
  set("D7", 58, 30.00_eur);
  set("D8", 3, 900.00_eur);  // row 1
  set("D8", 17, 90.00_eur);
  set("D8", 41, 60.00_eur);
  set("D8", 11, 500.00_eur);  // row 9: its own limit
  set("D8", 25, 70.00_eur);
  set("D8", 42, 100.00_eur);
  set("D8", 15, 25.00_eur);  // row 13
  set("D8", 43, 10.00_eur);
  // In the first block the limit of 120 (D7 41) goes down the rows. Row 1 takes all its 50, and
  // row 2 takes 120 - 50 = 70 and keeps 100 - 70 = 30. The total line shows 3000, 150, 120 and 30.
  // Row 40 has 40 pending and 0 applied (D7 57), so all 40 is left.
  const std::vector<std::string> lines = printToFile(VISSO15);

  struct Case {
    const char* line;
    int from;  // the search starts after this line's first index
    const char *origin, *rate, *pending, *applied, *left;
  };
  // In D8, row 1 has 90 pending against the limit of 60 (D8 41), leaving 30. Row 9 has 70 pending
  // under its own limit of 100 (D8 42), so all 70 is applied and nothing is left.
  const Case cases[] = {
      {" Amortiz. 2013", 0, "     1,000.00", " 5.00", "        50.00", "        50.00", ""},
      {" Amortiz. 2014", 0, "     2,000.00", "", "       100.00", "        70.00", "        30.00"},
      {" Total", 0, "     3,000.00", "", "       150.00", "       120.00", "        30.00"},
      {" Actualiz. 2013", 0, "       400.00", "", "        40.00", "", "        40.00"},
      {" Activos fijos", 0, "       900.00", "", "        90.00", "        60.00", "        30.00"},
      {" Producciones", 0, "       500.00", "", "        70.00", "        70.00", ""},
  };
  for (const Case& c : cases) {
    const std::string l = fileLine(lines, c.line);
    EXPECT_EQ(at(l, 18), c.origin) << c.line;
    // The rate is read from a 5-character field at column 32; row 2 has no rate, so that field
    // must be empty.
    EXPECT_EQ(at(l, 32, 5), c.rate) << c.line;
    EXPECT_EQ(at(l, 38), c.pending) << c.line;
    EXPECT_EQ(at(l, 52), c.applied) << c.line;
    EXPECT_EQ(at(l, 66), c.left) << c.line;
  }
  // The total line's rate from D7 32 appears on the line that starts with " Porcentaje".
  EXPECT_EQ(at(fileLine(lines, " Porcentaje"), 32, 5), " 5.00");
  const std::string further = fileLine(lines, " Otra deducci\xF3n");
  // The further deduction of 80 (D7 46) with 30 applied (D7 58) leaves 80 - 30 = 50 at column 66.
  EXPECT_EQ(at(further, 52), "        30.00");
  EXPECT_EQ(at(further, 66), "        50.00");
  // D8 row 13 has 25 pending against its own limit of 10 (D8 43): 10 is applied and 15 is left.
  const std::string canaryOther = fileLine(lines, " Pendiente ant.");
  EXPECT_EQ(at(canaryOther, 18), "        25.00");
  EXPECT_EQ(at(canaryOther, 52), "        10.00");
  EXPECT_EQ(at(canaryOther, 66), "        15.00");
}

TEST_F(ViewOffsetsTest, OnScreenEndAtAPauseStopsThePage) {
  struct Case {
    int keysBeforeEnd;
    bool finished;
  };
  set("D5", 3, 1000.00_eur);
  exists("D7");
  exists("D8");
  // Pauses: after D5 row 11, after the D5 block, after D7, after the D8 row-8 sums, at the end.
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{5, true}}) {
    shell::setPrinterMode(false);
    shell::startScreenPage();
    // All keys are queued before the page runs. Each space answers one pause, and End, read at the
    // pause after the spaces, stops the page there.
    for (int k = 0; k < c.keysBeforeEnd; ++k) con.type(' ');
    if (!c.finished) con.type(platform::key::kEnd);
    // VISSO15 returns false when End stops it, and true only when five spaces carry it past all
    // five pauses. A keysLeft of zero checks that every queued key was read.
    EXPECT_EQ(VISSO15(), c.finished) << c.keysBeforeEnd;
    EXPECT_EQ(con.keysLeft(), 0u) << c.keysBeforeEnd;
  }
  EXPECT_EQ(row(3, 1, 13), " Producciones") << "the last screen: the D8 rows from 9 on";
}

TEST_F(ViewOffsetsTest, PageSixteenDifferencesAndTheCapOfTheFirstGroup) {
  set("D3", 16, 800.00_eur);  // investments 2005
  set("D3", 46, 300.00_eur);  // used
  set("D1", 4, 500.00_eur);   // first row: nothing left pending whatever the cap
  set("D1", 5, 400.00_eur);
  set("D1", 6, 100.00_eur);
  set("D1", 38, 600.00_eur);
  set("D4", 3, 70.00_eur);
  set("D4", 27, 20.00_eur);
  set("D4", 10, 1000.00_eur);
  set("D4", 34, 250.00_eur);
  // Investments of 800 with 300 used leave 500. The double-taxation cap of 600 (D1 38) goes down
  // the rows. 500 takes all; 400 takes the remaining 100 and keeps 300; 100 gets nothing and keeps
  // 100. The totals are 1000, 600 and 400. D4 adds 70 with 20 applied and 1000 with 250 applied,
  // so the limit total is 1070, 270 and 800.
  const std::vector<std::string> lines = printToFile(VISSO16);

  struct Case {
    const char* line;
    const char *c40, *c53, *c66;
  };
  const Case cases[] = {
      {" Inversiones ejercicio 2005", "       800.00", "       300.00", "       500.00"},
      {"Total deducciones por inversiones", "       800.00", "       300.00", "       500.00"},
      {" Interna (DT 23)", "       500.00", "       500.00", ""},
      {" Interna intersocietaria", "       400.00", "       100.00", "       300.00"},
      {" Internacional jur\xED"
       "dica",
       "       100.00", "", "       100.00"},
      {"Total doble imposici\xF3n", "     1,000.00", "       600.00", "       400.00"},
      {" Deducci\xF3n con l\xEDmite propio 1", "        70.00", "        20.00", "        50.00"},
      {" L\xEDmite conjunto, deducci\xF3n  1", "     1,000.00", "       250.00", "       750.00"},
      {"Total deducciones con l\xEDmite", "     1,070.00", "       270.00", "       800.00"},
  };
  for (const Case& c : cases) {
    const std::string l = fileLine(lines, c.line);
    EXPECT_EQ(at(l, 40), c.c40) << c.line;
    EXPECT_EQ(at(l, 53), c.c53) << c.line;
    EXPECT_EQ(at(l, 66), c.c66) << c.line;
  }
}

TEST_F(ViewOffsetsTest, PageSixteenWithoutRecordsMovesPaperDownAndScreenLeavesItsLastLine) {
  {
    // The printed half runs inside this block, in the fixture's folder, for as long as `here`
    // lives.
    const shell::testing::InFolder here(folder.path());
    shell::setPrinterMode(true);
    ASSERT_TRUE(shell::startPrintedRun(shell::kViewFile));
    const int before = shell::outputState().MLIN;
    EXPECT_TRUE(VISSO16());
    // With no records at all the page still moves paper down 52 lines. formLine ends at 51, so the
    // form lines are counted from 0.
    EXPECT_EQ(shell::outputState().MLIN - before, 52);
    EXPECT_EQ(shell::outputState().formLine, 51);
    ASSERT_TRUE(shell::endPrintedRun());
  }
  // With only D4 present, the space passes the first pause and End answers the last one, so
  // VISSO16 returns false.
  exists("D4");
  shell::setPrinterMode(false);
  shell::startScreenPage();
  con.type(' ');
  con.type(platform::key::kEnd);  // at the last pause
  EXPECT_FALSE(VISSO16());
  EXPECT_EQ(shell::outputState().formLine, 51);
  // On screen formLine still reaches 51, while MLIN stays at row 2 + 16.
  EXPECT_EQ(shell::outputState().MLIN, 2 + 16) << "the block's last line is not shown on screen";
}

TEST_F(ViewOffsetsTest, PageSeventeenCarriesTheCapFromTheFirstGroupIntoTheDeductionsOfTheYear) {
  set("D1", 11, 600.00_eur);
  set("D1", 12, 600.00_eur);
  set("D1", 39, 1000.00_eur);
  set("D2", 3, 300.00_eur);
  set("D2", 4, 400.00_eur);
  set("D2", 54, 1500.00_eur);  // 500 left after the first group
  set("D2", 56, 100.00_eur);   // amounts less 20 %, against the cap of the tax due
  set("D2", 65, 80.00_eur);
  set("D2", 66, 80.00_eur);
  set("L4", 18, 100.00_eur);
  // The first group's cap of 1000 (D1 39) gives the first row its 600 and innovation the remaining
  // 400, which keeps 200. The joint cap of 1500 (D2 54) leaves 500 for the year's deductions: 2005
  // takes its 300, and 2006 takes 200 and keeps 200. The totals are 1900, 1500 and 400. The two
  // amounts of 80 (D2 65, 66) share the cap of 100 (D2 56): the first gets 80, the second 20 with
  // 60 left.
  const std::vector<std::string> lines = printToFile(VISSO17);

  struct Case {
    const char* line;
    const char *c40, *c53, *c66;
  };
  const Case cases[] = {
      {" I+D (art. 35), periodo", "       600.00", "       600.00", ""},
      {" Innovaci\xF3n tecnol\xF3gica, periodo", "       600.00", "       400.00", "       200.00"},
      {" Deducciones ejercicio 2005", "       300.00", "       300.00", ""},
      {" Deducciones ejercicio 2006", "       400.00", "       200.00", "       200.00"},
      {"Total deducciones con l\xEDmite conjunto", "     1,900.00", "     1,500.00",
       "       400.00"},
      {" Investigaci\xF3n y desarr.", "        80.00", "        80.00", ""},
      {" Innovaci\xF3n tecnol\xF3gica .", "        80.00", "        20.00", "        60.00"},
      {" Totales", "       160.00", "       100.00", "        60.00"},
  };
  for (const Case& c : cases) {
    const std::string l = fileLine(lines, c.line);
    EXPECT_EQ(at(l, 40), c.c40) << c.line;
    EXPECT_EQ(at(l, 53), c.c53) << c.line;
    EXPECT_EQ(at(l, 66), c.c66) << c.line;
  }
  // Column 27 shows 100 on both the first row of the less-20 % block and its totals line.
  EXPECT_EQ(at(fileLine(lines, " Investigaci\xF3n y desarr."), 27), "       100.00");
  EXPECT_EQ(at(fileLine(lines, " Totales"), 27), "       100.00");
}

// Each block of page 17 takes as many lines whether its record is there or not: the blocks
// after it stay at their form lines.
TEST_F(ViewOffsetsTest, PageSeventeenBlocksKeepTheLinesOfTheBlocksAfterThem) {
  set("D3", 3, 10.00_eur);
  store::workingSet().A_DIST1[4] = 70.00_eur;
  // bare has only D3 and the distribution amount. full adds a D1 value, an A6 value and the
  // M_REGDEDU[5] flag, so more blocks carry data. The three labels below must still share their
  // line indexes across both outputs.
  const std::vector<std::string> bare = printToFile(VISSO17);

  set("D1", 11, 5.00_eur);
  set("A6", 5, 50.00_eur);
  store::workingSet().M_REGDEDU[5] = "+";
  const std::vector<std::string> full = printToFile(VISSO17);

  for (const char* label :
       {" Doble imposici\xF3n 2008", " Dotaci\xF3n del ejercicio .", "Total dotaci"}) {
    const int i = lineIndex(full, label);
    ASSERT_GE(i, 0) << label;
    EXPECT_EQ(lineIndex(bare, label), i) << label;
  }
  EXPECT_EQ(at(fileLine(bare, " Doble imposici\xF3n 2008"), 40), "        10.00");
  EXPECT_EQ(at(fileLine(full, " Dotaci\xF3n del ejercicio ."), 40), "        70.00");
  EXPECT_EQ(at(fileLine(full, " Del periodo"), 66), "        50.00") << "capitalisation left";
}

TEST_F(ViewOffsetsTest, PageSeventeenWithOnlyTheDeductionsOfTheYearKeepsTheirLines) {
  set("D2", 3, 9.00_eur);
  const std::vector<std::string> yearOnly = printToFile(VISSO17);
  set("D1", 11, 5.00_eur);
  // Only D2 is set at first; adding a D1 value fills the first group, and the year's first row
  // must stay at the same line.
  const std::vector<std::string> both = printToFile(VISSO17);
  const int first = lineIndex(both, " Deducciones ejercicio 2005");
  ASSERT_GE(first, 0);
  EXPECT_EQ(lineIndex(yearOnly, " Deducciones ejercicio 2005"), first);
  // In the D2-only output, both that row and the joint total show the 9 at column 40.
  EXPECT_EQ(at(yearOnly[static_cast<std::size_t>(first)], 40), "         9.00");
  EXPECT_EQ(at(fileLine(yearOnly, "Total deducciones con l\xEDmite conjunto"), 40),
            "         9.00");
}

TEST_F(ViewOffsetsTest, OnScreenTheFirstGroupsEmptyLinesArePagedAsWithTheirData) {
  set("D2", 3, 9.00_eur);
  shell::setPrinterMode(false);
  shell::startScreenPage();
  // The bottom three screen rows are captured before the run and must be the same after it.
  const std::vector<std::string> below = {row(22), row(23), row(24)};
  // Two pauses in the first group's lines, three in the year's, one after the sums, one after
  // the deductions less 20 %, one at the end.
  for (int pause = 1; pause <= 8; ++pause) con.type(' ');
  // A true result with no key left means the eight spaces were each read at a pause and the page
  // ran to its end.
  EXPECT_TRUE(VISSO17());
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ((std::vector<std::string>{row(22), row(23), row(24)}), below);
}

}  // namespace
}  // namespace mx::taxoutput
