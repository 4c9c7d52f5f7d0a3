/*
 * Runs the two-stage closing of a declaration. closeTaxReturn checks the company's ESTADO, draws
 * the tax summary, and asks whether to close and whether the return is printed. ACABAR then runs
 * the caller's final-data screen, and closeAccounts draws the balance totals and which note pieces
 * exist before asking the same questions for CUENTA and MEMORIA. Every state change goes through
 * setState against the EMPRE record of the run state's company number. The prompts share the
 * shell's MOPCION variable, so ask reads the answer straight after runForm and one prompt must
 * finish before the next starts.
 */
#include "accountsentry/closing.h"

#include <string>
#include <string_view>

#include "accountsentry/closing_states.h"
#include "accountsentry/closing_summary.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/table.h"
#include "shell/colors.h"
#include "shell/form.h"
#include "shell/frames.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/state.h"
#include "shell/titulo.h"
#include "shell/warning.h"
#include "store/company_state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace mx::accountsentry {
using namespace platform::literals;
using platform::Money;

namespace {
constexpr std::string_view kAmount = "99999,999.99";
// kValueCol holds the current-year figures. kForalCol holds the foral column of the tax summary,
// and in the unbalanced line it holds the previous year's difference.
constexpr int kValueCol = 48, kForalCol = 63;

int company() {
  return store::runState().MNUMERO;
}

platform::Table& empre() {
  return store::areas()["EMPRE"];
}

// When the company record is not found this returns two blanks, which taxComputed reads as "being
// entered", so the tax return cannot be closed.
std::string companyState(std::string_view field) {
  platform::Table& t = empre();
  // The company table is indexed on the company number, a numeric key (not an amount).
  return t.seek(static_cast<double>(company())) ? t.getText(field) : std::string("  ");
}

// Each change is written at once, so the states set by earlier answers stay in the table whatever
// later prompts return.
void setState(std::string_view field, std::string_view state) {
  store::setCompanyState(empre(), company(), field, state);
  store::flushWhenAsked(store::areas());
}

// A value over the labels, in the highlight colour.
void show(int row, int col, std::string_view text) {
  shell::useTitleColor();
  platform::console().write(row, col, text);
  shell::useNormalColor();
}
void show(int row, int col, Money amount, std::string_view picture = kAmount) {
  show(row, col, shell::formatNumber(amount, picture));
}

// A one-character answer on the message line: "+" or "-", the field starting at `initial`.
// The typed character ends the field at once, whatever the confirm setting.
char ask(std::string_view text, int col, char initial) {
  shell::ShellState& s = shell::shellState();
  const shell::ConfirmOff confirmOff;
  // Seeding MOPCION with `initial` gives front() a character to read. Callers only test for '+',
  // so any other answer (including the blank seed of askClose) counts as no.
  s.MOPCION = std::string(1, initial);
  shell::clearMessageLine();
  shell::writeMessage(text);
  shell::F_GET(23, col, shell::Var("MOPCION", s.MOPCION), "#", {},
               [&s] { return shell::F_MENU(s.MOPCION, "+-"); });
  shell::runForm();
  return s.MOPCION.front();
}

char askClose() {
  return ask("¿ ACABAR ?    [ ]  [+] Si / [-] No"_cp, 19, ' ');
}

// Reads a single record of the numeric section from DATOS and keeps the first.
store::SectionValues section(std::string_view code) {
  return store::readNumeric(store::areas()["DATOS"], company(), code, 1).front();
}

void drawTaxSummary() {
  platform::WorkAreas& areas = store::areas();
  shell::F_TITULO(areas, "AC");
  const store::WorkingSet& ws = store::workingSet();
  // An empty regime is taken as '0', so A_REGIM[0] is shown. The transaction type is shown only
  // under regime '3', with '1' to '6' mapped to A_TRANS[0] to A_TRANS[5]; for example, '4' shows
  // A_TRANS[3].
  const char regime = ws.M_REGTRIBU.empty() ? '0' : ws.M_REGTRIBU.front();
  if (regime >= '0' && regime <= '9') show(6, 26, store::A_REGIM[regime - '0']);
  const char kind = ws.M_TIPOTRAN.empty() ? ' ' : ws.M_TIPOTRAN.front();
  if (regime == '3' && kind >= '1' && kind <= '6') show(6, 48, store::A_TRANS[kind - '1']);

  const TaxSummary t =
      taxSummary({section("A1"), section("L1"), section("L4"), section("L7"), section("L5")});
  show(8, kValueCol, t.accountingResult);
  show(9, kValueCol, t.taxBase);
  show(10, 58, t.rate, "99");
  show(11, kValueCol, t.grossTax);
  show(12, kValueCol, t.afterReductions);
  show(13, kValueCol, t.netTax);
  show(14, kValueCol, t.subtracted);
  // Rows 16 to 20 each carry one State value at kValueCol and its foral counterpart at kForalCol.
  for (std::size_t i = 0; i < t.state.size(); ++i) {
    show(16 + static_cast<int>(i), kValueCol, t.state[i]);
    show(16 + static_cast<int>(i), kForalCol, t.foral[i]);
  }
}

void drawAccountsSummary() {
  platform::WorkAreas& areas = store::areas();
  // The block after the tax summary's, wherever the label table was left meanwhile.
  platform::Table& texts = areas["TEXTO"];
  texts.seek("AC");
  texts.skip(18);
  shell::F_TITULO(areas, "NO");

  const BalanceTotals b = balanceTotals(store::workingSet());
  show(6, kValueCol, b.assets[0]);
  show(7, kValueCol, b.assets[1]);
  show(9, kValueCol, b.result[0]);
  show(10, kValueCol, b.result[1]);
  const NotesPresence p = notesPresence(areas["DATOS"], areas["CARAC"], company());
  const auto yesNo = [](bool yes) { return yes ? "SI" : "NO"; };
  show(12, kValueCol, yesNo(p.notes));
  show(13, kValueCol, yesNo(p.report));
  show(14, kValueCol, yesNo(p.certificate));
  show(15, kValueCol, yesNo(p.administrators));
  // balanced() compares both years at once, so a mismatch in either year shows both differences.
  // For example, current assets 1000 against liabilities 990 show 10 at kValueCol.
  if (!b.balanced()) {
    // Closing is still allowed: the line only makes the difference hard to miss.
    show(kUnbalancedRow, 1, "¡ BALANCE DESCUADRADO ! Dif. actual/anterior"_cp);
    show(kUnbalancedRow, kValueCol, b.assets[0] - b.liabilities[0]);
    show(kUnbalancedRow, kForalCol, b.assets[1] - b.liabilities[1]);
  }
}

// Steps 1 to 3: false when the return was not closed.
bool closeTaxReturn() {
  // ESTADO is left as it was: only "L ", "- " or "+ " let the closing go on.
  if (!taxComputed(companyState("ESTADO"))) {
    shell::warningSignal();
    shell::clearMessageLine();
    shell::writeMessage("¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ... "_cp);
    platform::console().readKey();
    return false;
  }
  drawTaxSummary();
  // Anything but '+' sets ESTADO to blanks, even when the return had been closed before, so it
  // goes back to being entered.
  if (askClose() != '+') {
    setState("ESTADO", "  ");
    return false;
  }
  // The closed-pending state is recorded before the printing question. closedState then gives "+ "
  // only for a '+' answer and "- " for anything else.
  setState("ESTADO", "- ");
  const char printed = ask("¿ IMPRESION ? [ ]  [+] Impresa / [-] Pendiente"_cp, 19, '-');
  setState("ESTADO", closedState('+', printed));
  return true;
}

// The tax state is not checked here, and CUENTA and MEMORIA are always set together: both blank on
// no, both "- " before the two printing questions.
bool closeAccounts() {
  drawAccountsSummary();
  if (askClose() != '+') {
    setState("CUENTA", "  ");
    setState("MEMORIA", "  ");
    return false;
  }
  setState("CUENTA", "- ");
  setState("MEMORIA", "- ");
  const char figures =
      ask("¿ IMPRESION BALANCE/P.y G. ? [ ]  [+] Impresos / [-] Pendientes"_cp, 34, '-');
  setState("CUENTA", closedState('+', figures));
  const char notes =
      ask("¿ IMPRESION MEM./I.G./CER. ? [ ]  [+] Impresos / [-] Pendientes"_cp, 34, '-');
  setState("MEMORIA", closedState('+', notes));
  return true;
}
}  // namespace

// finalData and the accounts step run only when the tax return was closed. A refusal or a no at
// the first question ends the step with false.
bool ACABAR(const std::function<void()>& finalData) {
  if (!closeTaxReturn()) return false;
  finalData();
  return closeAccounts();
}

}  // namespace mx::accountsentry
