/*
 * Maps each kind of figure to its current or previous-year working array and builds report rows of
 * two sums. The sums are lambdas capturing the kind and bounds by value, so they read the working
 * set whenever shell evaluates them. The previous year goes kPreviousOffset columns right.
 */
#include "accountsoutput/two_year_rows.h"

#include <string>

#include "store/working_set.h"

namespace mx::accountsoutput {

std::span<const platform::Money> figures(Figures kind, bool previousYear) {
  const store::WorkingSet& ws = store::workingSet();
  switch (kind) {
    case Figures::Assets:
      return previousYear ? std::span<const platform::Money>(ws.A_ACTI2) : ws.A_ACTI1;
    case Figures::Liabilities:
      return previousYear ? std::span<const platform::Money>(ws.A_PASI2) : ws.A_PASI1;
    case Figures::Results:
      return previousYear ? std::span<const platform::Money>(ws.A_RESU2) : ws.A_RESU1;
    case Figures::Distribution:
      return previousYear ? std::span<const platform::Money>(ws.A_DIST2) : ws.A_DIST1;
  }
  // Reached only for a value outside the enum; the caller gets an empty span.
  return {};
}

shell::PageRow twoYearSum(int column, Figures kind, int from, int to) {
  // Example: twoYearSum(52, Assets, 3, 5) puts slots 3..5 of A_ACTI1 at 52 and of A_ACTI2 at 65.
  return shell::line(
      {shell::at(column,
                 [kind, from, to] { return store::sumSlots(figures(kind, false), from, to); }),
       shell::at(column + kPreviousOffset,
                 [kind, from, to] { return store::sumSlots(figures(kind, true), from, to); })});
}

shell::PageRow lineWithText(int column, const char* text) {
  // Only the pointer is captured, so the text must outlive the row.
  return shell::line({shell::at(column, [text] { return shell::ReportValue(std::string(text)); })});
}

}  // namespace mx::accountsoutput
