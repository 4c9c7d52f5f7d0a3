// Fixed-width pages written as tables of fields: each row says at which position a field
// starts, how wide it is, how it is encoded and where its value comes from (a section slot, the
// characters of a text section, a working-set element, a company field, a literal or a small
// computation). One runner fills a page from its table and checks every position on the way.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/money.h"
#include "store/working_set.h"

namespace mx::shell {

// The fields of the company record that the pages read.
struct CompanyFields {
  std::string NIF, NOMBRE, PERIODO, CNAE, TELEFONO;
  platform::Date PERINI, PERFIN;
};

// What a page reads: the company record, its section records (read once, when first asked for)
// and the working set, with the values of the run a page needs.
class PageData {
 public:
  PageData(const store::WorkingSet& ws, store::SectionSource& sections)
      : ws_(ws), sections_(sections) {}

  const store::WorkingSet& ws() const { return ws_; }
  // Every record of a section, in order; empty when it was never saved.
  const std::vector<store::SectionValues>& numeric(std::string_view code) const;
  const std::vector<std::string>& text(std::string_view code) const;
  // Field number n of record `record` of a numeric section, counting EMPRESA as 1 and APARTADO
  // as 2 (so slot n - 2); 0 when the record does not exist.
  platform::Money field(std::string_view code, int fieldNumber, std::size_t record = 0) const;
  // Characters a to b (1-based) of record `record` of a text section; blanks when missing.
  std::string chars(std::string_view code, int a, int b, std::size_t record = 0) const;

  CompanyFields company;
  std::string choice = "P ";  // the page list: "P " without, "E " with changes in equity
  platform::Date today;
  std::string reference;  // the file reference of page 1 (blank when not asked for)
  int sheet = 1;          // the sheet being written, from 1
  // Sheets of the page: a page whose lists overflow a sheet raises it while it is written.
  mutable int sheets = 1;

  // A value worked out from the sections once and kept for the run, as the sections are:
  // `make()` gives it on the first call for `key` (an object of static storage that stands for
  // the computation), later calls give the kept one. Every call for a key names the same T.
  template <typename T, typename Make>
  const T& remembered(const void* key, Make&& make) const {
    auto it = remembered_.find(key);
    if (it == remembered_.end())
      it = remembered_.emplace(key, std::make_shared<const T>(make())).first;
    return *static_cast<const T*>(it->second.get());
  }

 private:
  const store::WorkingSet& ws_;
  store::SectionSource& sections_;
  mutable std::map<std::string, std::vector<store::SectionValues>, std::less<>> numeric_;
  mutable std::map<std::string, std::vector<std::string>, std::less<>> text_;
  mutable std::map<const void*, std::shared_ptr<const void>> remembered_;
};

// A value as a source gives it; the row's kind says how it is written.
using FieldValue = std::variant<platform::Money, platform::Decimal, std::string, platform::Date>;

enum class WorkArray : unsigned char { Acti, Pasi, Resu, Dist, PriorDist };

// Where a row's value comes from.
struct Source {
  enum class From : unsigned char {
    None,      // zeros and blanks
    Literal,   // `text` unchanged
    Field,     // XX.n: section `text`, field number `a`
    Chars,     // XX:a-b: section `text`, characters `a` to `b`
    Work,      // element `a` of `array`
    WorkSum,   // elements `a` to `b` of `array`
    Company,   // company text field `companyText` or date field `companyDate`
    CharIs,    // "1" when character `a` of section `text` is `b`, else "0"
    Regime,    // "1" when the regime is `a` (and, when `b` is not 0, the transparency type `b`)
    Computed,  // `compute`
  };
  From from = From::None;
  std::string_view text;
  int a = 0, b = 0;
  WorkArray array = WorkArray::Acti;
  std::string CompanyFields::*companyText = nullptr;
  platform::Date CompanyFields::*companyDate = nullptr;
  FieldValue (*compute)(const PageData&) = nullptr;
};

constexpr Source literal(std::string_view text) {
  return {Source::From::Literal, text};
}
constexpr Source field(std::string_view code, int n) {
  return {Source::From::Field, code, n};
}
constexpr Source chars(std::string_view code, int a, int b) {
  return {Source::From::Chars, code, a, b};
}
constexpr Source work(WorkArray array, int n) {
  return {Source::From::Work, {}, n, n, array};
}
constexpr Source workSum(WorkArray array, int from, int to) {
  return {Source::From::WorkSum, {}, from, to, array};
}
constexpr Source acti(int n) {
  return work(WorkArray::Acti, n);
}
constexpr Source pasi(int n) {
  return work(WorkArray::Pasi, n);
}
constexpr Source resu(int n) {
  return work(WorkArray::Resu, n);
}
constexpr Source dist(int n) {
  return work(WorkArray::Dist, n);
}
constexpr Source company(std::string CompanyFields::*text) {
  return {Source::From::Company, {}, 0, 0, WorkArray::Acti, text};
}
constexpr Source company(platform::Date CompanyFields::*date) {
  return {Source::From::Company, {}, 0, 0, WorkArray::Acti, nullptr, date};
}
// "1" when XX:n is `c`, else "0".
constexpr Source charIs(std::string_view code, int n, char c) {
  return {Source::From::CharIs, code, n, c};
}
// "1" when the regime is `regime` (and the transparency type `transparency`), else "0".
constexpr Source regimeIs(char regime, char transparency = 0) {
  return {Source::From::Regime, {}, regime, transparency};
}
constexpr Source computed(FieldValue (*compute)(const PageData&)) {
  return {Source::From::Computed, {}, 0, 0, WorkArray::Acti, nullptr, nullptr, compute};
}

// How a row is written (the encoders of submission_encoders.h).
enum class Kind : unsigned char {
  Amount,             // cents, "N" for negatives
  Number,             // a whole number
  Number100,          // the number times 100
  Number10000,        // the number times 10000
  Text,               // cleaned, left-aligned, cut to the width
  ZeroPadded,         // trimmed, "0" on the left
  ZeroPaddedOrBlank,  // the same, but blanks when the text is blank
  Literal,            // as it is; its length must be the width
  DateYmd,            // yyyymmdd, blanks when empty
  DateYmdOrZeros,     // yyyymmdd, "0" when empty
  DateDmy,            // ddmmyy, blanks when empty
  Zeros,
  Blanks,
};

struct FieldRow {
  int position = 0;  // where the field starts, numbered as the page's layout numbers it
  int width = 0;
  Kind kind = Kind::Blanks;
  Source source{};
};

// A page body: its rows, the position of its first character and its exact length; a page of
// lists with a fixed room per sheet raises `sheets` in `beforeSheet` when its lists go on.
struct PageTable {
  std::span<const FieldRow> rows;
  int first = 0;
  int length = 0;
  void (*beforeSheet)(const PageData&) = nullptr;
};

// Whether each row starts where the previous one ended, the first at `first`, and the widths
// add up to `length`. Page tables check themselves with it at compile time.
constexpr bool contiguous(std::span<const FieldRow> rows, int first, int length) {
  int next = first;
  for (const FieldRow& row : rows) {
    if (row.position != next || row.width <= 0) return false;
    if (row.source.from == Source::From::Literal &&
        static_cast<int>(row.source.text.size()) != row.width)
      return false;
    next += row.width;
  }
  return next == first + length;
}

// A value that does not fit its field: where, and what it was.
struct FieldOverflow {
  int position = 0;
  int width = 0;
  std::string value;
};

// A row whose source cannot give what its kind writes, or that lands elsewhere than its
// position says: a fault of the table, not of the data.
class PageTableError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Appends the page body to `out`. Nothing when it was written whole; the first field that does
// not fit otherwise (what was appended of the page is then removed). PageTableError when a row
// is not at its position, a value does not suit its row or the body is not of its length.
std::optional<FieldOverflow> fillPage(const PageTable& table, const PageData& data,
                                      std::string& out);

// The value of a source, as the runner reads it.
FieldValue valueOf(const Source& source, const PageData& data);

}  // namespace mx::shell
