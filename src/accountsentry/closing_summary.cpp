/*
 * Computes the figures the closing screen draws. taxSummary picks fixed 1-based slots from five
 * computation sections, and balanceTotals sums each year's asset and liability arrays of the
 * working set. notesPresence only seeks keys in the two tables it is given, which moves their
 * record pointers.
 */
#include "accountsentry/closing_summary.h"

namespace mx::accountsentry {

using platform::Money;

namespace {
// Slot numbers are 1-based: k = 20 reads values[19].
Money slot(const store::SectionValues& values, int k) {
  return values[static_cast<std::size_t>(k - 1)];
}
}  // namespace

TaxSummary taxSummary(const TaxSections& s) {
  TaxSummary t;
  t.accountingResult = slot(s.a1, 1);
  t.taxBase = slot(s.l1, 1);
  t.rate = slot(s.l1, 7);
  t.grossTax = slot(s.l1, 20);
  t.afterReductions = slot(s.l4, 1);
  t.netTax = slot(s.l4, 25);
  t.subtracted = store::sumSlots(s.l7, 3, 10) + store::sumSlots(s.l7, 13, 20);
  // The two arrays pair up position by position; for example, i = 1 takes State slot 5 and foral
  // slot 8.
  const int stateSlots[] = {3, 5, 6, 7, 19}, foralSlots[] = {4, 8, 9, 10, 20};
  for (std::size_t i = 0; i < 5; ++i) {
    t.state[i] = slot(s.l5, stateSlots[i]);
    t.foral[i] = slot(s.l5, foralSlots[i]);
  }
  return t;
}

BalanceTotals balanceTotals(const store::WorkingSet& ws) {
  BalanceTotals b;
  b.assets = {store::sumSlots(ws.A_ACTI1, 1, 21), store::sumSlots(ws.A_ACTI2, 1, 21)};
  b.liabilities = {store::sumSlots(ws.A_PASI1, 1, 32), store::sumSlots(ws.A_PASI2, 1, 32)};
  // Indexes the arrays directly, 0-based, so index 9 is the tenth liability entry of each year.
  b.result = {ws.A_PASI1[9], ws.A_PASI2[9]};
  return b;
}

NotesPresence notesPresence(platform::Table& datos, platform::Table& carac, int company) {
  NotesPresence p;
  p.notes = datos.seek(store::companyKey(company) + "M") ||
            datos.seek(store::sectionKey(company, "b7")) ||
            datos.seek(store::sectionKey(company, "p7"));
  p.report = carac.seek(store::sectionKey(company, "IG"));
  p.certificate = carac.seek(store::sectionKey(company, "CJ"));
  p.administrators = carac.seek(store::sectionKey(company, "I4"));
  return p;
}

}  // namespace mx::accountsentry
