/*
 * Lists companies by the states of their three parts: tax return (ESTADO), accounts (CUENTA) and
 * notes (MEMORIA). selectCompanies walks EMPRE over a number range and keeps those listed() allows
 * for the kind: '1' unfinished, '2' closed and pending print, '3' printed, '4' all. writeListing
 * passes each kept company to LISTAUTI. LISTAUTI uses a ListingRun from startListing to decide
 * when a page and its header begin. stateWords builds the three words and counts each one shown,
 * and closingLine prints those counts with the number listed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "shell/report_run.h"
#include "shell/visso.h"
#include "store/run_state.h"
#include "store/work_areas.h"
#include "utilities/listings.h"

namespace mx::util {

namespace {

// The two-character marks a state field can hold.
constexpr std::string_view kBeingEntered = "  ";
constexpr std::string_view kTaxComputed = "L ";
constexpr std::string_view kClosedPending = "- ";
constexpr std::string_view kClosedPrinted = "+ ";
// Lines a page header takes; a new page starts its line count here.
constexpr int kHeaderLines = 6;

// A tax return counts as unfinished while being entered or once computed ("L "). Accounts and
// notes count only while being entered.
bool unfinishedTax(const std::string& estado) {
  return estado == kBeingEntered || estado == kTaxComputed;
}

// Kind 4: the word of a state field as it stands; a mark the listings do not know shows
// nothing.
std::string_view wordOf(const std::string& state, bool taxReturn) {
  if (state == kBeingEntered || (taxReturn && state == kTaxComputed)) return kUnfinished;
  if (state == kClosedPending) return kPendingPrint;
  if (state == kClosedPrinted) return kPrinted;
  return "         ";
}

// The word when the listing reports the state, counted; nine blanks otherwise.
std::string_view reported(bool shown, std::string_view word, int& counter) {
  // A part not reported gets nine blanks and is not counted.
  if (!shown) return "         ";
  ++counter;
  return word;
}

std::string threeDigits(int n) {
  return shell::formatNumber(platform::Decimal(n), "999");
}

void text(int advance, int column, std::string_view value) {
  shell::F_VISSO(0, advance, column, std::string(value));
}

void pageHeader(const std::string& title) {
  // Each header clears the grid counters and the line count of the output before writing.
  shell::outputState().grid.resetCounters();
  shell::outputState().MLIN = 0;
  text(1, 5, "Fecha : " + shell::formatDate(store::runState().MFECHA));
  text(2, 13, title);
  text(2, 5, "NUMERO  NOMBRE ");
  text(0, 50, "I.SOCIED. BAL./PER. MEM./I.G.");
  text(1, 5, std::string(74, '-'));
}

}  // namespace

// Kind '1' lists a company with any unfinished part, kinds '2' and '3' one with any part carrying
// that mark, '4' every company, and any other kind none.
bool listed(char kind, const CompanyStates& s) {
  const auto any = [&s](std::string_view state) {
    return s.estado == state || s.cuenta == state || s.memoria == state;
  };
  switch (kind) {
    case '1':
      return unfinishedTax(s.estado) || s.cuenta == kBeingEntered || s.memoria == kBeingEntered;
    case '2':
      return any(kClosedPending);
    case '3':
      return any(kClosedPrinted);
    case '4':
      return true;
    default:
      return false;
  }
}

std::string stateWords(char kind, const CompanyStates& s, StateCounts& counts) {
  std::string_view tax, accounts, notes;
  // Kind '4' shows every part's word without counting. Any kind other than '1', '2' or '4' is
  // treated as '3'. For example, with kind '2', ESTADO "- " and CUENTA "+ ", the tax return shows
  // the pending-print word and is counted, while accounts show blanks.
  if (kind == '4') {
    tax = wordOf(s.estado, true);
    accounts = wordOf(s.cuenta, false);
    notes = wordOf(s.memoria, false);
  } else if (kind == '1') {
    tax = reported(unfinishedTax(s.estado), kUnfinished, counts.taxReturns);
    accounts = reported(s.cuenta == kBeingEntered, kUnfinished, counts.accounts);
    notes = reported(s.memoria == kBeingEntered, kUnfinished, counts.notes);
  } else {
    const std::string_view state = kind == '2' ? kClosedPending : kClosedPrinted;
    const std::string_view word = kind == '2' ? kPendingPrint : kPrinted;
    tax = reported(s.estado == state, word, counts.taxReturns);
    accounts = reported(s.cuenta == state, word, counts.accounts);
    notes = reported(s.memoria == state, word, counts.notes);
  }
  std::string out(tax);
  out += ' ';
  out += accounts;
  out += ' ';
  out += notes;
  return out;
}

ListingRun startListing(std::string_view title, int pageLength) {
  ListingRun run;
  run.title = std::string(title);
  // pageLines starts above the limit so that the first line opens a page. A page length of 66
  // gives a limit of 54 and a start of 55. A length of 12 or less makes every line open a new
  // page, since 6 is then at or above the limit.
  run.pageLimit = pageLength - 12;
  run.pageLines = std::max(run.pageLimit, 0) + 1;
  return run;
}

void LISTAUTI(ListingRun& run, int number, std::string_view name, std::string_view words) {
  const bool printer = shell::outputState().route == shell::OutputRoute::Printer;
  // The separator is printed only to the printer and never before the first page. Screen output
  // gets a header only on its first page, the printer on every page.
  if (run.pageLines >= run.pageLimit) {
    if (printer && run.pages > 0) shell::printPageSeparator();
    ++run.pages;
    run.pageLines = kHeaderLines;
    if (run.pages == 1 || printer) pageHeader(run.title);
  }
  text(1, 8, threeDigits(number));
  text(0, 13, name);
  text(0, 50, words);
  ++run.pageLines;
}

void closingLine(int listedCount, const StateCounts& counts) {
  text(1, 8, threeDigits(listedCount));
  text(0, 13, "DECLARACIONES LISTADAS");
  text(0, 56, threeDigits(counts.taxReturns));
  text(0, 66, threeDigits(counts.accounts));
  text(0, 76, threeDigits(counts.notes));
}

std::vector<ListedCompany> selectCompanies(char kind, int from, int to) {
  std::vector<ListedCompany> out;
  platform::Table& empre = store::areas()["EMPRE"];
  for (empre.goTop(); !empre.eof(); empre.skip()) {
    const int number = static_cast<int>(empre.getNumber("NUMERO"));
    if (number < from) continue;
    // The walk stops at the first number above `to`, so it depends on EMPRE being walked in
    // ascending number order.
    if (number > to) break;
    ListedCompany c{number,
                    empre.getText("NOMBRE"),
                    {empre.getText("ESTADO"), empre.getText("CUENTA"), empre.getText("MEMORIA")}};
    if (listed(kind, c.states)) out.push_back(std::move(c));
  }
  return out;
}

void writeListing(std::string_view title, char kind, const std::vector<ListedCompany>& companies) {
  ListingRun run = startListing(title, static_cast<int>(store::runState().MLONG));
  StateCounts counts;
  for (const ListedCompany& c : companies)
    LISTAUTI(run, c.number, c.name, stateWords(kind, c.states, counts));
  // The count is of companies listed, whatever the kind; the three part counts stay 0 for kind
  // '4'.
  closingLine(static_cast<int>(companies.size()), counts);
}

}  // namespace mx::util
