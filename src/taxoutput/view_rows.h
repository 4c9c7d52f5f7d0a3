// Pieces shared by the view pages that read the deduction, offset and special-regime sections:
// a company's section records, values placed at columns, and the texts of rates and
// percentages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal.h"
#include "platform/money.h"
#include "shell/report_page.h"
#include "store/sections.h"
#include "taxoutput/deduction_splits.h"

namespace mx::taxoutput::view {

using platform::Money;
using taxoutput::capSplit;
using taxoutput::limitSplit;
using taxoutput::Split;

// The first record of a numeric section of the company in work; zeros when it has none.
struct Numbers {
  bool exists = false;
  store::SectionValues values{};
  // Field n of the record (its slot n - 2).
  Money operator()(int n) const { return values[static_cast<std::size_t>(n - 3)]; }
  // Fields from..to added up.
  Money sum(int from, int to) const;
};
Numbers numbers(std::string_view code);
// Every record of a text section of the company in work, in the order added.
std::vector<std::string> texts(std::string_view code);

// While one lives, numbers() and texts() read each section of the company once and answer
// again from what they read: a run of pages shows one state of the declaration, and several
// pages read the same sections.
class SectionsOfTheRun {
 public:
  SectionsOfTheRun();
  ~SectionsOfTheRun();
  SectionsOfTheRun(const SectionsOfTheRun&) = delete;
  SectionsOfTheRun& operator=(const SectionsOfTheRun&) = delete;
};

// A value known when the page is laid out, at a column.
shell::PageValue put(int column, shell::ReportValue value,
                     std::optional<shell::FormSlice> slice = std::nullopt);
// A line of amounts at columns, laid out from (column, amount) pairs.
shell::PageRow amounts(std::initializer_list<std::pair<int, Money>> values);

// A total that reads "0" at the right of its 13 characters rather than nothing when it is 0.
shell::ReportValue zeroShown(Money amount);
// A number as text with `decimals` decimals (halves away from zero), right-aligned in `width`.
std::string decimalText(platform::Decimal value, int decimals, int width);
// A percentage stored times 100 (2550.00 for 25.50 %) as text of 6 characters with 2 decimals.
std::string hundredthText(Money stored);

// Fields from..to of a record as a list of amounts, in field order.
std::vector<Money> fieldList(const Numbers& record, int from, int to);

}  // namespace mx::taxoutput::view
