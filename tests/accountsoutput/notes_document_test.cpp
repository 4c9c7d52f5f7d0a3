/*
 * Tests the printed notes document (F_VISCUM1) and the management report (VISCUI) by sending each
 * one to VISSOCIE.TXT and reading its fields back at fixed columns. `printed` turns printer mode
 * on, runs the page between the start and end of a printed run, and restores screen mode. It reads
 * the file only after the run has ended. `writeNotes` stores one note section as a pair of
 * records: the current year first, then the previous one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "accounts_fixture.h"
#include "accountsoutput/accounts_pages.h"
#include "platform/money.h"
#include "shell/output_state.h"
#include "shell/report_run.h"
#include "store/working_set.h"

namespace mx::accountsoutput {
namespace {
namespace fs = std::filesystem;
using namespace platform::literals;
using platform::Money;
using testing::AccountsTest;

class NotesDocumentTest : public AccountsTest {
 protected:
  template <typename Page>
  std::vector<std::string> printed(Page page) {
    shell::setPrinterMode(true);
    EXPECT_TRUE(shell::startPrintedRun(shell::kViewFile));
    EXPECT_TRUE(page());
    EXPECT_TRUE(shell::endPrintedRun());
    shell::setPrinterMode(false);
    return lines(work / "VISSOCIE.TXT");
  }
  // Slots are 1-based: slot 1 lands at index 0 and slot 35 at index 34; unlisted slots keep their
  // default value.
  void writeNotes(std::string_view code, std::initializer_list<std::pair<int, Money>> current,
                  std::initializer_list<std::pair<int, Money>> previous) {
    store::SectionValues now{}, before{};
    for (const auto& [slot, value] : current) now[static_cast<std::size_t>(slot - 1)] = value;
    for (const auto& [slot, value] : previous) before[static_cast<std::size_t>(slot - 1)] = value;
    store::writeNumeric(store::areas()["DATOS"], testing::kCompany, code, {now, before});
  }
};

TEST_F(NotesDocumentTest, WritesTheCompanyTheTablesAndEveryLineOfItsText) {
  writeText("I2",
            {text({{1, "COMERCIO AL POR MENOR DE LIBROS EN ESTABLECIMIENTOS ESPECIALIZADOS"}})});
  store::WorkingSet& ws = store::workingSet();
  ws.A_DIST1[0] = 5000.00_eur;
  ws.A_DIST1[1] = -500.00_eur;  // negative: shown as nothing, left out of the sums
  ws.A_DIST1[3] = 800.00_eur;
  ws.A_DIST2[0] = 1000.25_eur;
  writeNotes("M1", {{1, 100.00_eur}, {2, 20.00_eur}, {3, -30.00_eur}, {35, 7.77_eur}},
             {{1, 50.00_eur}});
  writeNotes("M6", {{1, 3.50_eur}}, {{1, 2.00_eur}});
  const std::vector<std::string> l = printed([] { return F_VISCUM1(); });

  EXPECT_EQ(at(lineWith(l, "Ejercicio econ\xF3mico cerrado"), 49, 8), "31-12-19");
  EXPECT_EQ(at(lineWith(l, "Denominaci\xF3n"), 13, 14), "ALFA Y BETA SL");
  EXPECT_EQ(at(lineWith(l, " NIF"), 8, 9), "B12345674");
  EXPECT_EQ(at(lineWith(l, "Domicilio social"), 25, 29), "ZARAGOZA (50001) CL MAYOR 7");
  EXPECT_EQ(at(lineWith(l, " CNAE"), 6, 4), "4761");
  EXPECT_EQ(lineWith(l, "COMERCIO AL POR MENOR"),
            " COMERCIO AL POR MENOR DE LIBROS EN ESTABLECIMIENTO")
      << "the first 50 characters of the activity";

  // The distribution of the result.
  EXPECT_EQ(at(lineWith(l, "Saldo de la cuenta de p\xE9rdidas"), 49, 13), "     5,000.00");
  // Column 49 holds the current year and column 65 the previous one, which comes from A_DIST2.
  EXPECT_EQ(at(lineWith(l, "Saldo de la cuenta de p\xE9rdidas"), 65, 13), "     1,000.25");
  EXPECT_EQ(lineWith(l, "   Remanente").substr(1).find_first_of("0123456789"), std::string::npos)
      << "-500 is shown as nothing";
  EXPECT_EQ(at(lineWith(l, "TOTAL BASE DE REPARTO"), 49, 13), "     5,000.00");
  EXPECT_EQ(at(lineWith(l, "Legal y estatutarias"), 46, 13), "       800.00");
  // The base of 5,000.00 leaves out the negative −500; taking the 800.00 legal reserve away leaves
  // 4,200.00 for remainder.
  EXPECT_EQ(at(lineWith(l, "A remanente y otros"), 49, 13), "     4,200.00");

  // Table MP5: slots and the subtotal 1+2+3 in both years; slot 35 of the current year only.
  const std::size_t first = static_cast<std::size_t>(
      std::find_if(l.begin(), l.end(),
                   [](const std::string& s) { return at(s, 49, 13) == "       100.00"; }) -
      l.begin());
  // The line showing 100.00 is slot 1; the next three lines are slots 2, 3 and their subtotal, 100
  // + 20 − 30 = 90 for the current year and 50 + 0 + 0 = 50 for the previous one.
  ASSERT_LT(first + 3, l.size());
  EXPECT_EQ(at(l[first], 65, 13), "        50.00");
  EXPECT_EQ(at(l[first + 1], 49, 13), "        20.00");
  EXPECT_EQ(at(l[first + 2], 49, 13), "       -30.00");
  EXPECT_EQ(at(l[first + 3], 49, 13), "        90.00");
  EXPECT_EQ(at(l[first + 3], 65, 13), "        50.00");
  const auto slot35 = std::find_if(
      l.begin(), l.end(), [](const std::string& s) { return at(s, 49, 13) == "         7.77"; });
  ASSERT_NE(slot35, l.end());
  // Slot 35 has no previous-year value, and its previous-year column prints as blank rather than
  // as zero.
  EXPECT_EQ(at(*slot35, 62, 16), "");

  // Table MP15: the line cut to 40 characters in the text file, both years.
  const auto staff = std::find_if(
      l.begin(), l.end(), [](const std::string& s) { return at(s, 42, 13) == "         3.50"; });
  ASSERT_NE(staff, l.end());
  EXPECT_EQ(at(*staff, 61, 13), "         2.00");
  // MP15's amounts sit at columns 42 and 61, with column 41 left blank after the 40-character
  // label.
  EXPECT_EQ(at(*staff, 41, 1), " ");

  EXPECT_NE(lineWith(l, "11. OTRA INFORMACION"), "(no line with 11. OTRA INFORMACION)");
  // formLine is zero-based, so 458 means all 459 lines of the text were read.
  EXPECT_EQ(shell::outputState().formLine, 458) << "the document reads the 459 lines of its text";
}

// No note sections are written, so no amount with two decimals may appear in columns 40 to 79 of
// any line.
TEST_F(NotesDocumentTest, ANoteTableWithoutItsSectionShowsOnlyItsCaptions) {
  const std::vector<std::string> l = printed([] { return F_VISCUM1(); });
  const std::regex amount("[0-9]\\.[0-9][0-9]");
  for (const std::string& s : l) EXPECT_FALSE(std::regex_search(at(s, 40, 40), amount)) << s;
}

// Eight text blocks, with empty ones in between; only those with text should print as lines.
TEST_F(NotesDocumentTest, ManagementReportWritesTheCompanyTheFiguresAndTheReport) {
  writeText("IG", {text({{1, "PRIMERA LINEA"}}), text({{1, "SEGUNDA LINEA"}}), text({}), text({}),
                   text({}), text({}), text({}), text({{1, "OCTAVA LINEA"}})});
  store::WorkingSet& ws = store::workingSet();
  ws.A_RESU1[0] = 1000.00_eur;
  ws.A_RESU1[1] = 99.00_eur;  // not in the figure
  ws.A_RESU1[4] = 10.00_eur;
  ws.A_RESU1[5] = -300.00_eur;
  ws.A_RESU1[6] = -0.50_eur;
  // A_DIST1[0] is given the same 709.50 that A_RESU1 indexes 0, 4, 5 and 6 add up to (1000 + 10 −
  // 300 − 0.50), so the figures agree whichever of the two a line reads.
  ws.A_DIST1[0] = 709.50_eur;
  const std::vector<std::string> l = printed([] { return VISCUI(); });
  const std::string company = lineWith(l, "Sociedad :");
  EXPECT_EQ(at(company, 13, 14), "ALFA Y BETA SL");
  EXPECT_EQ(at(company, 59, 9), "B12345674");
  EXPECT_EQ(at(lineWith(l, "Dom."), 6, 27), "ZARAGOZA (50001) CL MAYOR 7");
  const std::string registry = lineWith(l, "Tomo");
  EXPECT_EQ(at(registry, 6, 4), "1234");
  EXPECT_EQ(at(registry, 41, 2), "56");
  EXPECT_EQ(at(registry, 54, 6), "Z-9876");
  EXPECT_EQ(at(lineWith(l, "Importe neto"), 55, 13), "       709.50");
  EXPECT_EQ(at(lineWith(l, "Resultado del ejercicio"), 55, 13), "       709.50");
  EXPECT_EQ(lineWith(l, "PRIMERA"), " PRIMERA LINEA");
  EXPECT_EQ(lineWith(l, "OCTAVA"), " OCTAVA LINEA");
  // Again zero-based: 13 is the last of the block's 14 lines.
  EXPECT_EQ(shell::outputState().formLine, 13) << "the page reads the 14 lines of its block";
}

// Without IG text the page prints nothing of its own, so `lineWith` returns its placeholder.
TEST_F(NotesDocumentTest, ManagementReportIsLeftOutWithoutTheReport) {
  const std::vector<std::string> l = printed([] { return VISCUI(); });
  EXPECT_EQ(lineWith(l, "Sociedad :"), "(no line with Sociedad :)");
}

}  // namespace
}  // namespace mx::accountsoutput
