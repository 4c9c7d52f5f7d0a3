// The figures the closing step shows: the key results of the tax computation over its
// sections, and the totals of the accounts with the pieces of the notes that exist.
#pragma once

#include <array>
#include <string>

#include "platform/money.h"
#include "platform/table.h"
#include "store/sections.h"
#include "store/working_set.h"

namespace mx::accountsentry {

// The records of the computation sections the tax summary reads (zeros when missing).
struct TaxSections {
  store::SectionValues a1{}, l1{}, l4{}, l7{}, l5{};
};

struct TaxSummary {
  platform::Money accountingResult;  // A1 slot 1
  platform::Money taxBase;           // L1 slot 1
  platform::Money rate;              // L1 slot 7, percent
  platform::Money grossTax;          // L1 slot 20, adjusted
  platform::Money afterReductions;   // L4 slot 1
  platform::Money netTax;            // L4 slot 25
  platform::Money subtracted;        // L7: the sixteen entries, slots 3 to 10 and 13 to 20
  // L5, State and foral columns: the tax of the year, the three instalments, the result.
  std::array<platform::Money, 5> state{}, foral{};
};

TaxSummary taxSummary(const TaxSections& s);

// Each year's total assets, total equity and liabilities and result: index 0 the current
// year, 1 the previous one.
struct BalanceTotals {
  std::array<platform::Money, 2> assets{}, liabilities{}, result{};
  // The balance sheet of a year balances when its two totals are equal.
  bool balanced() const { return assets == liabilities; }
};

BalanceTotals balanceTotals(const store::WorkingSet& ws);

// Which pieces of the notes and documents the company has.
struct NotesPresence {
  bool notes = false;           // a notes table (a section "M..."), or a section b7 or p7
  bool report = false;          // the management report, IG
  bool certificate = false;     // the board certificate, CJ
  bool administrators = false;  // the administrators list, I4
};

NotesPresence notesPresence(platform::Table& datos, platform::Table& carac, int company);

}  // namespace mx::accountsentry
