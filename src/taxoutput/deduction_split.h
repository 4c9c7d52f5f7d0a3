// The pieces the offset, deduction and limit pages share: tables built row by row with their
// positions checked at compile time, sums and differences of section fields, and lists of
// carried-forward amounts distributed against the limit or cap of the return.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/field_table.h"
#include "store/tables.h"
#include "taxoutput/deduction_splits.h"

namespace mx::taxoutput::deduction {

using platform::Money;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::PageData;
using shell::Source;

// A section code as a template argument: Code{"D5"}.
struct Code {
  char c[3]{};
  constexpr Code() = default;
  constexpr Code(const char (&s)[3]) : c{s[0], s[1], 0} {}  // NOLINT: implicit on purpose
  constexpr std::string_view view() const { return {c, 2}; }
};

// A page body built field after field: each field starts where the previous one ended, and
// `at` stops the build (at compile time) when a block does not start at its layout position.
template <std::size_t N>
struct RowList {
  std::array<FieldRow, N> rows{};
  std::size_t size = 0;
  int next = 0;

  constexpr explicit RowList(int first) : next(first) {}
  constexpr RowList& at(int position) {
    if (position != next) throw "a block of the page is not at its position";
    return *this;
  }
  constexpr RowList& add(int width, Kind kind, Source source = {}) {
    if (size == N) throw "the page has more fields than room";
    rows[size++] = {next, width, kind, source};
    next += width;
    return *this;
  }
  constexpr RowList& amount(Source source) { return add(17, Kind::Amount, source); }
  // Three amounts: a row's amount, applied and pending parts, or their totals.
  constexpr RowList& amounts(const std::array<Source, 3>& sources) {
    return amount(sources[0]).amount(sources[1]).amount(sources[2]);
  }
  template <std::size_t M>
  constexpr RowList& amounts(const std::array<std::array<Source, 3>, M>& rows) {
    for (const auto& row : rows) amounts(row);
    return *this;
  }
  constexpr RowList& zeroAmounts(int count) { return add(17 * count, Kind::Zeros); }
  constexpr std::span<const FieldRow> span() const { return {rows.data(), size}; }
};

// The value of XX.n straight from the record (0 when the section has no record).
inline Money slot(const std::vector<store::SectionValues>& records, int fieldNumber) {
  if (records.empty()) return Money();
  return records.front()[static_cast<std::size_t>(fieldNumber - store::kFirstValueField)];
}

// XX.a + ... + XX.b.
template <Code S, int A, int B>
Money fieldSumOf(const PageData& d) {
  const auto& records = d.numeric(S.view());
  Money total;
  for (int n = A; n <= B; ++n) total += slot(records, n);
  return total;
}
template <Code S, int A, int B>
FieldValue fieldSum(const PageData& d) {
  return fieldSumOf<S, A, B>(d);
}

// XX.a - XX.b.
template <Code S, int A, int B>
FieldValue difference(const PageData& d) {
  return d.field(S.view(), A) - d.field(S.view(), B);
}

// For rows i = 0 .. N-1: XX.(a + i) - XX.(b + i).
template <Code S, int A, int B, std::size_t N>
constexpr std::array<Source, N> differences() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Source, N>{shell::computed(difference<S, A + int(I), B + int(I)>)...};
  }
  (std::make_index_sequence<N>{});
}

// How a list is set against its bound.
enum class Rule : unsigned char {
  // A limit that each row uses up: a row takes what is left of it, the rest stays pending.
  Limit,
  // A cap on the running total applied over the rows: once reached, rows apply nothing.
  Cap,
};

// A stretch of a list: `count` amounts from field `first` of section `code`, with the limit or
// cap XX.n (`boundCode`, `boundField`).
struct Run {
  Code code;
  int first = 0;
  int count = 0;
  Code boundCode;
  int boundField = 0;
};

// A list of one or two stretches; with a cap, the running applied total goes on from the first
// stretch into the second, each stretch with its own cap.
struct Chain {
  Rule rule = Rule::Limit;
  std::array<Run, 2> runs{};
  // With a limit: whether rows of 0 or less go through the split, or leave the limit as it was
  // and are written as zeros.
  NonPositiveRows nonPositive = NonPositiveRows::Split;
};

// The rows of the list; 0 when a stretch reaches past the record's last field.
constexpr int rowCount(const Chain& chain) {
  int rows = 0;
  for (const Run& run : chain.runs) {
    if (run.count == 0) break;
    if (run.first < store::kFirstValueField ||
        run.first + run.count > store::kFirstValueField + store::kValueSlots)
      return 0;
    rows += run.count;
  }
  return rows;
}

struct Cell {
  Money amount, applied, pending;
};

// Every row of the list, in order, with what it applies and what stays pending.
std::vector<Cell> distribute(const PageData& d, const Chain& chain);
// The same, worked out once per run for a chain of static storage (a template argument) and
// kept: a page reads each of its cells from it.
inline const std::vector<Cell>& distributed(const PageData& d, const Chain& chain) {
  return d.remembered<std::vector<Cell>>(&chain, [&] { return distribute(d, chain); });
}

enum class Col : unsigned char { Amount, Applied, Pending };

inline Money pick(const Cell& c, Col col) {
  switch (col) {
    case Col::Amount:
      return c.amount;
    case Col::Applied:
      return c.applied;
    case Col::Pending:
      return c.pending;
  }
  return Money();
}

// One value of row I (0-based, over the whole chain).
template <Chain C, int I, Col K>
FieldValue cell(const PageData& d) {
  return pick(distributed(d, C).at(static_cast<std::size_t>(I)), K);
}

// The sum of a column over rows From .. To-1.
template <Chain C, int From, int To, Col K>
Money totalOf(const PageData& d) {
  static_assert(From >= 0 && From < To && To <= rowCount(C), "rows outside the list");
  const auto& cells = distributed(d, C);
  Money total;
  for (int i = From; i < To; ++i) total += pick(cells.at(static_cast<std::size_t>(i)), K);
  return total;
}
template <Chain C, int From, int To, Col K>
FieldValue total(const PageData& d) {
  return totalOf<C, From, To, K>(d);
}

// The amount, applied and pending sources of rows From .. From+N-1.
template <Chain C, int From, std::size_t N>
constexpr std::array<std::array<Source, 3>, N> cells() {
  static_assert(From >= 0 && From + int(N) <= rowCount(C), "rows outside the list");
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::array<Source, 3>, N>{
        {{shell::computed(cell<C, From + int(I), Col::Amount>),
          shell::computed(cell<C, From + int(I), Col::Applied>),
          shell::computed(cell<C, From + int(I), Col::Pending>)}...}};
  }
  (std::make_index_sequence<N>{});
}

// The three totals of rows From .. To-1.
template <Chain C, int From, int To>
constexpr std::array<Source, 3> totals() {
  static_assert(From >= 0 && From < To && To <= rowCount(C), "rows outside the list");
  return {shell::computed(total<C, From, To, Col::Amount>),
          shell::computed(total<C, From, To, Col::Applied>),
          shell::computed(total<C, From, To, Col::Pending>)};
}

}  // namespace mx::taxoutput::deduction
