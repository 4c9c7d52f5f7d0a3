/*
 * Reads the values that a page table names and writes the page body one fixed-width field after
 * another. PageData keeps each section's records from the first request on, so repeated field and
 * chars calls for one code reach the section source only once. valueOf turns a Source into a
 * FieldValue, and encodeRow writes it according to the row's kind. fillPage takes the rows in
 * order, checks that each starts where the previous one ended, and appends the encoded text. On
 * the first value that does not fit, it removes what it had appended of that page. A row whose
 * position, kind or width disagrees with its value raises PageTableError instead of an overflow.
 */
#include "shell/field_table.h"

#include <array>

#include "shell/picture.h"
#include "shell/submission_encoders.h"
#include "store/tables.h"

namespace mx::shell {

using platform::Date;
using platform::Decimal;
using platform::Money;

// The maps are mutable so that a const PageData can fill them lazily; whatever the source returns
// for a code, even an empty list, is kept and returned on every later call.
const std::vector<store::SectionValues>& PageData::numeric(std::string_view code) const {
  auto it = numeric_.find(code);
  if (it == numeric_.end()) it = numeric_.emplace(std::string(code), sections_.numeric(code)).first;
  return it->second;
}

const std::vector<std::string>& PageData::text(std::string_view code) const {
  auto it = text_.find(code);
  if (it == text_.end()) it = text_.emplace(std::string(code), sections_.text(code)).first;
  return it->second;
}

// Field numbers count from kFirstValueField - 1, so field kFirstValueField is slot 1 (index 0). A
// field number outside the slots is a fault of the table and throws, while a missing record is
// ordinary data and reads as zero.
Money PageData::field(std::string_view code, int fieldNumber, std::size_t record) const {
  const int slot = fieldNumber - (store::kFirstValueField - 1);
  if (slot < 1 || slot > store::kValueSlots)
    throw PageTableError("field number out of the record: " + std::to_string(fieldNumber));
  const auto& records = numeric(code);
  if (record >= records.size()) return Money();
  return records[record][static_cast<std::size_t>(slot - 1)];
}

// A short or missing line is padded with blanks to kTextWidth before the cut, so the result always
// has b - a + 1 characters; a=5, b=7 on a three-character line gives three blanks.
std::string PageData::chars(std::string_view code, int a, int b, std::size_t record) const {
  if (a < 1 || b < a || b > store::kTextWidth)
    throw PageTableError("characters out of the line: " + std::to_string(a) + "-" +
                         std::to_string(b));
  const auto width = static_cast<std::size_t>(b - a + 1);
  const auto& lines = text(code);
  std::string line = record < lines.size() ? lines[record] : std::string();
  line.resize(static_cast<std::size_t>(store::kTextWidth), ' ');
  return line.substr(static_cast<std::size_t>(a - 1), width);
}

namespace {

std::span<const Money> arrayOf(const store::WorkingSet& ws, WorkArray array) {
  switch (array) {
    case WorkArray::Acti:
      return ws.A_ACTI1;
    case WorkArray::Pasi:
      return ws.A_PASI1;
    case WorkArray::Resu:
      return ws.A_RESU1;
    case WorkArray::Dist:
      return ws.A_DIST1;
    case WorkArray::PriorDist:
      return ws.A_DIST2;
  }
  // An enum value outside the listed cases gives an empty span, which then fails the element check
  // in valueOf.
  return {};
}

// Renders the value that overflowed for the FieldOverflow report; dates are shown in
// year-month-day order.
std::string describe(const FieldValue& value) {
  if (const auto* m = std::get_if<Money>(&value)) return m->toString();
  if (const auto* d = std::get_if<Decimal>(&value)) return d->toString();
  if (const auto* t = std::get_if<std::string>(&value)) return *t;
  return encodeDate(std::get<Date>(value), DateOrder::YearMonthDay);
}

[[noreturn]] void unsuited(const FieldRow& row) {
  throw PageTableError("the value of the field at position " + std::to_string(row.position) +
                       " does not suit its kind");
}

// A number from any source: amounts and decimals as they are, a text by its leading number.
Decimal numberOf(const FieldValue& value, const FieldRow& row) {
  if (const auto* m = std::get_if<Money>(&value)) return m->decimal();
  if (const auto* d = std::get_if<Decimal>(&value)) return *d;
  if (const auto* t = std::get_if<std::string>(&value)) return Decimal::leading(*t);
  unsuited(row);
}

const std::string& textOf(const FieldValue& value, const FieldRow& row) {
  if (const auto* t = std::get_if<std::string>(&value)) return *t;
  unsuited(row);
}

// A date from a date source or a "dd-mm-yy" text of a section.
Date dateOf(const FieldValue& value, const FieldRow& row) {
  if (const auto* d = std::get_if<Date>(&value)) return *d;
  // A text that does not parse gives a default-constructed Date rather than an error.
  if (const auto* t = std::get_if<std::string>(&value)) return parseDate(*t).value_or(Date());
  unsuited(row);
}

// An empty optional comes from the encoders and means the value does not fit the width; fillPage
// reports it as an overflow. A Money amount goes to encodeAmount as it is, and any other source
// goes through numberOf first.
std::optional<std::string> encodeRow(const FieldRow& row, const FieldValue& value) {
  switch (row.kind) {
    case Kind::Amount:
      if (const auto* m = std::get_if<Money>(&value)) return encodeAmount(*m, row.width);
      return encodeAmount(numberOf(value, row), row.width);
    case Kind::Number:
      return encodeNumber(numberOf(value, row), row.width, Scale::One);
    case Kind::Number100:
      return encodeNumber(numberOf(value, row), row.width, Scale::Hundred);
    case Kind::Number10000:
      return encodeNumber(numberOf(value, row), row.width, Scale::TenThousand);
    case Kind::Text:
      return encodeText(textOf(value, row), row.width);
    case Kind::ZeroPadded:
      return encodeZeroPadded(textOf(value, row), row.width);
    case Kind::ZeroPaddedOrBlank: {
      const std::string& text = textOf(value, row);
      // An empty or all-blank text writes blanks instead of being zero padded.
      if (text.find_first_not_of(' ') == std::string::npos) return blanks(row.width);
      return encodeZeroPadded(text, row.width);
    }
    case Kind::Literal:
      // Written unchanged; contiguous() checks at compile time that literal sources match their
      // width, and fillPage checks the length again.
      return textOf(value, row);
    case Kind::DateYmd:
      return encodeDate(dateOf(value, row), DateOrder::YearMonthDay);
    case Kind::DateYmdOrZeros:
      return encodeDate(dateOf(value, row), DateOrder::YearMonthDay, '0');
    case Kind::DateDmy:
      return encodeDate(dateOf(value, row), DateOrder::DayMonthYear);
    case Kind::Zeros:
      return zeros(row.width);
    case Kind::Blanks:
      return blanks(row.width);
  }
  unsuited(row);
}

}  // namespace

// Work and WorkSum share one path because work() sets a equal to b, so a single element is a sum
// over one slot.
FieldValue valueOf(const Source& source, const PageData& data) {
  switch (source.from) {
    case Source::From::None:
      return std::string();
    case Source::From::Literal:
      return std::string(source.text);
    case Source::From::Field:
      return data.field(source.text, source.a);
    case Source::From::Chars:
      return data.chars(source.text, source.a, source.b);
    case Source::From::Work:
    case Source::From::WorkSum: {
      const auto values = arrayOf(data.ws(), source.array);
      // Element numbers are 1-based and inclusive; workSum(Acti, 3, 5) needs at least five
      // elements and sums elements 3 to 5.
      if (source.a < 1 || source.b < source.a || static_cast<std::size_t>(source.b) > values.size())
        throw PageTableError("element out of the working array: " + std::to_string(source.b));
      return store::sumSlots(values, source.a, source.b);
    }
    case Source::From::Company:
      // A Company source with neither member pointer set leaves the switch and throws below, as
      // does a Computed source without a function.
      if (source.companyText) return data.company.*source.companyText;
      if (source.companyDate) return data.company.*source.companyDate;
      break;
    case Source::From::CharIs:
      // Here b holds the character compared, since charIs stores c in that int.
      return std::string(data.chars(source.text, source.a, source.a)[0] == source.b ? "1" : "0");
    case Source::From::Regime: {
      const store::WorkingSet& ws = data.ws();
      // Matches only when M_REGTRIBU holds exactly one element equal to a; a b of 0 skips the
      // transparency test.
      const bool regime = ws.M_REGTRIBU.size() == 1 && ws.M_REGTRIBU[0] == source.a;
      const bool transparency =
          source.b == 0 || (ws.M_TIPOTRAN.size() == 1 && ws.M_TIPOTRAN[0] == source.b);
      return std::string(regime && transparency ? "1" : "0");
    }
    case Source::From::Computed:
      if (source.compute) return source.compute(data);
      break;
  }
  throw PageTableError("a source without its value");
}

std::optional<FieldOverflow> fillPage(const PageTable& table, const PageData& data,
                                      std::string& out) {
  // Positions are counted from start, so out may already hold earlier pages, and an overflow can
  // cut back to exactly this point.
  const std::size_t start = out.size();
  if (table.beforeSheet) table.beforeSheet(data);
  for (const FieldRow& row : table.rows) {
    // The expected position is the number of characters written so far plus table.first; with
    // first 1 and rows of widths 2 and 9 before it, the next row must be at 12.
    const auto at = static_cast<int>(out.size() - start) + table.first;
    if (row.position != at)
      throw PageTableError("the field of position " + std::to_string(row.position) +
                           " would start at " + std::to_string(at));
    // Zeros and Blanks rows never read their source, so a None source is enough for them.
    const FieldValue value = row.kind == Kind::Zeros || row.kind == Kind::Blanks
                                 ? FieldValue(std::string())
                                 : valueOf(row.source, data);
    const auto encoded = encodeRow(row, value);
    if (!encoded) {
      // Removes only this page's characters and leaves earlier pages in out intact.
      out.resize(start);
      return FieldOverflow{row.position, row.width, describe(value)};
    }
    if (static_cast<int>(encoded->size()) != row.width)
      throw PageTableError("the field of position " + std::to_string(row.position) + " is " +
                           std::to_string(encoded->size()) + " characters, not " +
                           std::to_string(row.width));
    out += *encoded;
  }
  // A final check that the widths add up to the declared length, which contiguous() also checks
  // when the table is built.
  if (static_cast<int>(out.size() - start) != table.length)
    throw PageTableError("the page is " + std::to_string(out.size() - start) + " characters, not " +
                         std::to_string(table.length));
  return std::nullopt;
}

}  // namespace mx::shell
