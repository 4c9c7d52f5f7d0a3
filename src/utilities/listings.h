// ENTRALIS and LISTAUTI: the informative listings of the company register (the unfinished
// declarations, those pending printing, those printed, or all), printed or written to the
// text file LISSOCIE.TXT, and the choice of companies and state words each listing shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mx::util {

// The state words of a listing line, nine characters each.
inline constexpr std::string_view kUnfinished = "INACABADA";
inline constexpr std::string_view kPendingPrint = "PTE.IMPR.";
inline constexpr std::string_view kPrinted = "IMPRESA  ";

// The three state fields of a company record.
struct CompanyStates {
  std::string estado;   // the tax return
  std::string cuenta;   // the accounts
  std::string memoria;  // the notes
};

// Declarations each state reported by a listing (kinds 1 to 3; kind 4 counts none).
struct StateCounts {
  int taxReturns = 0;  // MCANTSOC
  int accounts = 0;    // MCANTCUE
  int notes = 0;       // MCANTMEM
};

// Whether a company belongs in listing `kind` ('1' to '4').
bool listed(char kind, const CompanyStates& s);
// The tax-return, accounts and notes words joined by blanks (29 characters); a state the
// listing does not report is nine blanks. The states reported are added to `counts`.
std::string stateWords(char kind, const CompanyStates& s, StateCounts& counts);

// The page bookkeeping of a listing run.
struct ListingRun {
  std::string title;
  int pageLimit = 0;  // lines of a page before the next starts: the page length minus 12
  int pages = 0;
  int pageLines = 0;
};

// A listing run for page length `pageLength`: the first line will start a page.
ListingRun startListing(std::string_view title, int pageLength);
// LISTAUTI: one company line written at the next line of the printed run, after a new page
// (form feed on the printer, then the header on the printer or on the first page) when the
// page is full.
void LISTAUTI(ListingRun& run, int number, std::string_view name, std::string_view words);
// The closing line: the companies listed, "DECLARACIONES LISTADAS" and the three counters.
void closingLine(int listedCount, const StateCounts& counts);

// A company of a listing, as read from its record.
struct ListedCompany {
  int number = 0;
  std::string name;
  CompanyStates states;
};

// The companies of listing `kind` with numbers from `from` to `to`, in number order, read
// from EMPRE of the program's work areas.
std::vector<ListedCompany> selectCompanies(char kind, int from, int to);
// The listing's lines and its closing line, into the printed run already started.
void writeListing(std::string_view title, char kind, const std::vector<ListedCompany>& companies);

// ENTRALIS: the listing of kind MOPCION ("1" to "4"), from its limits to the printed run.
void ENTRALIS();

}  // namespace mx::util
