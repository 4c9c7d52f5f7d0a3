// The closing step on the virtual console: the three state fields after each way through it,
// the gate of a tax not computed, the confirm mode given back however the step ends, the two
// summary screens and the line of a balance sheet that does not balance.
#include "accountsentry/closing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "accountsentry/closing_states.h"
#include "closing_fixture.h"
#include "platform/virtual_console.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/working_set.h"

using namespace mx;
using namespace mx::platform::literals;
using mx::accountsentry::testing::ClosingTest;
using mx::accountsentry::testing::States;

namespace {

// The trailing " ... " is part of the text, which is compared over the 59 columns from column 4 of
// row 23.
const std::string kNotComputed = "¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ... ";
const std::string kClose = "¿ ACABAR ?    [ ]  [+] Si / [-] No";

// One way through ACABAR: the company's states before, the queued answers, the states on disk
// after, ACABAR's return and whether it called its callback.
struct Path {
  const char* why;
  States before;
  std::string keys;  // prompts in order: close, printed; close, figures printed, notes printed
  States after;
  // This is ACABAR's return value, true in these cases only when "+" closed the accounts.
  bool closedAccounts;
  bool finalDataRan;
};
void PrintTo(const Path& p, std::ostream* os) {
  *os << p.why;
}

class ClosingPath : public ClosingTest, public ::testing::WithParamInterface<Path> {};

// Every path runs with the confirm setting on: the one-character answers still end at once,
// and the setting is back on afterwards.
TEST_P(ClosingPath, SetsTheThreeStateFieldsAndGivesBackTheConfirmMode) {
  const Path& p = GetParam();
  company(p.before);
  // Both the stored setting and the live mode are on, so the final check can only pass if ACABAR
  // restores the mode it found.
  store::settings().setText("MMEMCONFIR", "+");
  shell::setConfirm(true);
  con.type(p.keys);
  bool finalData = false;
  // The lambda captures finalData by reference and records whether ACABAR ran its callback; in
  // these cases it runs only when "+" closes the return.
  const bool closed = accountsentry::ACABAR([&finalData] { finalData = true; });
  EXPECT_EQ(closed, p.closedAccounts);
  EXPECT_EQ(finalData, p.finalDataRan);
  EXPECT_EQ(onDisk(), p.after);
  // No key may be left over, so each string holds exactly one answer per prompt that path reaches.
  EXPECT_EQ(con.keysLeft(), 0u) << "every key answers a prompt";
  EXPECT_TRUE(shell::confirmMode());
}

// In these paths a blank answer to a printing prompt leaves a state at "- " and "+" makes it "+ ".
// For example, "+-+-+" from "+ ","+ ","- " closes the return unprinted (ESTADO "- "), closes the
// accounts with figures unprinted (CUENTA "- ") and notes printed (MEMORIA "+ ").
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingPath,
    ::testing::Values(
        Path{"TaxNotComputedIsRefused", {"  ", "- ", "+ "}, "x", {"  ", "- ", "+ "}, false, false},
        Path{"NoToTheReturnReopensItAndLeavesTheAccounts",
             {"L ", "- ", "+ "},
             "-",
             {"  ", "- ", "+ "},
             false,
             false},
        Path{"ReturnClosedPendingAccountsLeftOpen",
             {"L ", "+ ", "+ "},
             "+\r-",
             {"- ", "  ", "  "},
             false,
             true},
        Path{"EverythingClosedAndPrinted",
             {"L ", "  ", "  "},
             "+++++",
             {"+ ", "+ ", "+ "},
             true,
             true},
        Path{"EverythingClosedPrintingPending",
             {"L ", "  ", "  "},
             "+\r+\r\r",
             {"- ", "- ", "- "},
             true,
             true},
        Path{"AClosedReturnIsClosedAgain",
             {"+ ", "+ ", "- "},
             "+-+-+",
             {"- ", "- ", "+ "},
             true,
             true}),
    [](const ::testing::TestParamInfo<Path>& info) { return std::string(info.param.why); });

// The single key "x" only dismisses the message, and the step returns false before any screen is
// drawn.
TEST_F(ClosingTest, ATaxNotComputedIsRefusedWithTheMessageAndNothingIsDrawn) {
  company({"  ", "  ", "  "});
  con.type("x");
  const int bells = con.bellCount();
  EXPECT_FALSE(accountsentry::ACABAR([] {}));
  EXPECT_EQ(con.shot(0, 23, 4, 59), kNotComputed);
  EXPECT_GT(con.bellCount(), bells);
  EXPECT_EQ(con.shot(0, 3, 1, 78), std::string(78, ' ')) << "no summary is drawn";
}

// ACABAR is left by an exception when the keys run out. The confirm mode must still come back, and
// the ESTADO written for the first answer must stay on disk.
TEST_F(ClosingTest, TheConfirmModeIsGivenBackWhenTheStepEndsByAnError) {
  company({"L ", "  ", "  "});
  shell::setConfirm(true);
  con.type("+");  // the keys run out at "¿ IMPRESION ?"
  EXPECT_THROW(accountsentry::ACABAR([] {}), platform::ScriptExhausted);
  EXPECT_TRUE(shell::confirmMode());
  EXPECT_EQ(onDisk().estado, "- ") << "the answer given is kept";
}

// With M_REGTRIBU "3" and M_TIPOTRAN "3", the transparency heading appears at row 6, column 48.
TEST_F(ClosingTest, TheTaxSummaryShowsTheComputedSections) {
  company({"L ", "  ", "  "});
  store::WorkingSet& ws = store::workingSet();
  ws.M_REGTRIBU = "3";
  ws.M_TIPOTRAN = "3";
  // Value-initialised, so every slot not set below is zero.
  store::SectionValues a1{}, l1{}, l4{}, l7{}, l5{};
  a1[0] = 1000_eur;
  l1[0] = 900_eur;
  l1[6] = 25_eur;
  l1[19] = 225_eur;
  l4[0] = 200_eur;
  l4[24] = 150_eur;
  // Slot k of L7 holds k euros, of L5 10 x k euros.
  for (int k = 1; k <= 24; ++k) l7[k - 1] = platform::Money::fromCents(100 * k);
  for (int k = 1; k <= 31; ++k) l5[k - 1] = platform::Money::fromCents(1000 * k);
  store::writeNumeric(datos(), 7, "A1", {a1});
  store::writeNumeric(datos(), 7, "L1", {l1});
  store::writeNumeric(datos(), 7, "L4", {l4});
  store::writeNumeric(datos(), 7, "L7", {l7});
  store::writeNumeric(datos(), 7, "L5", {l5});
  // "-" answers the first "¿ ACABAR ?", so wait 0 is the only screen.
  con.type("-");
  accountsentry::ACABAR([] {});

  EXPECT_EQ(con.shot(0, 23, 4, 34), kClose);
  EXPECT_NE(con.shot(0, 3).find("1.7.- ACABAR DECLARACIONES"), std::string::npos);
  EXPECT_EQ(con.shot(0, 6, 26, 21), "AGRUP.I.E./UTE/TRANS.");
  EXPECT_EQ(con.shot(0, 6, 48, 18), "AGRUP.INT.ECO./UTE");
  // The L7 row is 52 + 132 = 184. In L5, slot k holds 10k euros, so slot 3 shows 30.00 and slot 19
  // shows 190.00.
  const std::pair<int, std::string> left[] = {
      {8, "    1,000.00"},
      {9, "      900.00"},
      {11, "      225.00"},
      {12, "      200.00"},
      {13, "      150.00"},
      // L7: slots 3 to 10 and 13 to 20, 3 + ... + 10 + 13 + ... + 20
      {14, "      184.00"},
      // L5 State column: slots 3, 5, 6, 7 and 19
      {16, "       30.00"},
      {17, "       50.00"},
      {18, "       60.00"},
      {19, "       70.00"},
      {20, "      190.00"}};
  for (const auto& [r, text] : left) EXPECT_EQ(con.shot(0, r, 48, 12), text) << "row " << r;
  // Slot 7 of L1 (25 euros) is shown as a two-digit whole number, not as money.
  EXPECT_EQ(con.shot(0, 10, 58, 2), "25");
  // L5 foral column: slots 4, 8, 9, 10 and 20
  const std::pair<int, std::string> right[] = {{16, "       40.00"},
                                               {17, "       80.00"},
                                               {18, "       90.00"},
                                               {19, "      100.00"},
                                               {20, "      200.00"}};
  for (const auto& [r, text] : right) EXPECT_EQ(con.shot(0, r, 63, 12), text) << "row " << r;
}

// M_REGTRIBU is left unset here, unlike the test above, so row 6 shows the general regime and the
// transparency heading is blank although M_TIPOTRAN is "3".
TEST_F(ClosingTest, MissingSectionsShowZerosAndNoTransparencyOutsideItsRegime) {
  company({"L ", "  ", "  "});
  store::workingSet().M_TIPOTRAN = "3";
  con.type("-");
  accountsentry::ACABAR([] {});
  EXPECT_EQ(con.shot(0, 6, 26, 15), "REGIMEN GENERAL");
  EXPECT_EQ(con.shot(0, 6, 48, 18), std::string(18, ' '));
  EXPECT_EQ(con.shot(0, 9, 48, 12), "        0.00");
  EXPECT_EQ(con.shot(0, 20, 63, 12), "        0.00");
}

class AccountsSummary : public ClosingTest {
 protected:
  // Closes the return and stops at the accounts' "¿ ACABAR ?" (wait 2), answering it with
  // `answer`.
  bool runTo(char answer) {
    // Keys: "+" closes the return, "\r" leaves its printing blank, then the accounts' answer.
    // After "+" two more blanks answer the printing prompts, so waits 0 and 1 belong to the return
    // and wait 2 is the accounts summary.
    con.type(std::string("+\r") + answer + (answer == '+' ? "\r\r" : ""));
    return accountsentry::ACABAR([] {});
  }
  std::string shown(int r, int col = 48, int width = 12) const {
    return con.shot(2, r, col, width);
  }
};

// Each year's assets match its equity and liabilities (700 + 300.25 = 1000.25 against 1000.25; 800
// against 800), so no warning is expected.
TEST_F(AccountsSummary, ShowsTheTotalsAndResultsOfBothYears) {
  company({"L ", "  ", "  "});
  store::WorkingSet& ws = store::workingSet();
  ws.A_ACTI1[0] = 700_eur;
  ws.A_ACTI1[20] = 300.25_eur;
  ws.A_ACTI2[5] = 800_eur;
  ws.A_PASI1[0] = 1000.25_eur;
  ws.A_PASI2[9] = 800_eur;
  runTo('-');
  EXPECT_EQ(con.shot(2, 23, 4, 34), kClose);
  EXPECT_NE(con.shot(2, 3).find("CUENTAS ANUALES"), std::string::npos);
  EXPECT_EQ(shown(6), "    1,000.25");
  EXPECT_EQ(shown(7), "      800.00");
  EXPECT_EQ(shown(9), "        0.00");
  EXPECT_EQ(shown(10), "      800.00");
  EXPECT_EQ(shown(accountsentry::kUnbalancedRow, 1, 78), std::string(78, ' '))
      << "a balance sheet that balances has no warning";
}

TEST_F(AccountsSummary, AnUnbalancedBalanceSheetIsToldOnItsOwnLineAndMayStillBeClosed) {
  company({"L ", "  ", "  "});
  // Colour mode is switched on so that the attribute checked at the end is the colour one.
  shell::setColorMode(true);
  store::WorkingSet& ws = store::workingSet();
  ws.A_ACTI1[0] = 500_eur;
  ws.A_PASI1[0] = 500_eur;
  ws.A_ACTI2[0] = 400_eur;  // the previous year's equity and liabilities are missing
  // The warning does not block the close. The blank printing answers leave all three states at "-
  // ".
  EXPECT_TRUE(runTo('+'));
  const int r = accountsentry::kUnbalancedRow;
  EXPECT_EQ(shown(r, 1, 23), "¡ BALANCE DESCUADRADO !");
  // Column 48 shows 0.00 and column 63 shows 400.00, matching 500 − 500 for this year and 400 − 0
  // for the previous one.
  EXPECT_EQ(shown(r), "        0.00");
  EXPECT_EQ(shown(r, 63), "      400.00");
  EXPECT_EQ(con.at(r, 1).attr, shell::colors::kTitle.normal) << "in the highlight colour";
  EXPECT_EQ(onDisk(), (States{"- ", "- ", "- "}));
}

struct Presence {
  const char* why;
  const char* datosCode;  // a SOCDATOS section of the company ("" none)
  const char* caracCode;  // a SOCCARAC section of the company ("" none)
  int otherCompany;       // 0, or a company that has both sections instead
  std::string notes, report, certificate, administrators;  // rows 12 to 15
};
void PrintTo(const Presence& p, std::ostream* os) {
  *os << p.why;
}

class AccountsPresence : public AccountsSummary, public ::testing::WithParamInterface<Presence> {};

TEST_P(AccountsPresence, SaysWhichNotesAndDocumentsExist) {
  const Presence& p = GetParam();
  company({"L ", "  ", "  "});
  // Sections are written under company 8 when otherCompany is set, to show that another company's
  // records count as absent for company 7.
  const int owner = p.otherCompany ? p.otherCompany : 7;
  // The first character tests for an empty code; a single all-zero record is enough for the
  // section to exist.
  if (*p.datosCode) store::writeNumeric(datos(), owner, p.datosCode, {store::SectionValues{}});
  if (*p.caracCode) store::writeText(carac(), owner, p.caracCode, {"X"});
  runTo('-');
  EXPECT_EQ(shown(12, 48, 2), p.notes);
  EXPECT_EQ(shown(13, 48, 2), p.report);
  EXPECT_EQ(shown(14, 48, 2), p.certificate);
  EXPECT_EQ(shown(15, 48, 2), p.administrators);
}

// "B " together with IG gives only the report, so that SOCDATOS code does not count as notes,
// while b7, p7 and M4 each do.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountsPresence,
    ::testing::Values(Presence{"Nothing", "", "", 0, "NO", "NO", "NO", "NO"},
                      Presence{"OnlyB7", "b7", "", 0, "SI", "NO", "NO", "NO"},
                      Presence{"OnlyP7", "p7", "", 0, "SI", "NO", "NO", "NO"},
                      Presence{"ANotesTable", "M4", "", 0, "SI", "NO", "NO", "NO"},
                      Presence{"TheReport", "B ", "IG", 0, "NO", "SI", "NO", "NO"},
                      Presence{"TheCertificate", "", "CJ", 0, "NO", "NO", "SI", "NO"},
                      Presence{"TheAdministrators", "", "I4", 0, "NO", "NO", "NO", "SI"},
                      Presence{"AnotherCompanysOnly", "M1", "IG", 8, "NO", "NO", "NO", "NO"}),
    [](const ::testing::TestParamInfo<Presence>& info) { return std::string(info.param.why); });

struct Gate {
  const char* why;
  States states;
  bool taxComputed, taxView, accountsView;
};
void PrintTo(const Gate& g, std::ostream* os) {
  *os << g.why;
}
// Plain parameterised test with no fixture, since the three gates take only the state strings.
class StateGates : public ::testing::TestWithParam<Gate> {};

// From these cases: taxComputed is false only for a blank ESTADO; taxReturnClosed is true for "- "
// and "+ " only; accountsClosed is true for ("- ","+ ") and ("+ ","+ ") but false for ("- ","  ")
// and ("  ","- ").
TEST_P(StateGates, OpenOnlyWhatIsClosed) {
  const Gate& g = GetParam();
  EXPECT_EQ(accountsentry::taxComputed(g.states.estado), g.taxComputed);
  EXPECT_EQ(accountsentry::taxReturnClosed(g.states.estado), g.taxView);
  EXPECT_EQ(accountsentry::accountsClosed(g.states.cuenta, g.states.memoria), g.accountsView);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateGates,
    ::testing::Values(Gate{"BeingEntered", {"  ", "  ", "  "}, false, false, false},
                      Gate{"Computed", {"L ", "- ", "  "}, true, false, false},
                      Gate{"ClosedPending", {"- ", "  ", "- "}, true, true, false},
                      Gate{"Filed", {"+ ", "- ", "+ "}, true, true, true},
                      Gate{"AccountsPrinted", {"  ", "+ ", "+ "}, false, false, true}),
    [](const ::testing::TestParamInfo<Gate>& info) { return std::string(info.param.why); });

}  // namespace
