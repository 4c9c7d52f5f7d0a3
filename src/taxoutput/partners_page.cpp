// Page 2 of the submission file: partners (pairs of I4 records), holdings in other companies
// (P1) and holders of the company's capital (P2), with a fixed room per sheet; further sheets
// carry the rest of the lists.
#include <array>
#include <string>
#include <vector>

#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using platform::Decimal;
using platform::Money;
using shell::computed;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::PageData;

constexpr int kFirst = 13;
constexpr int kLength = 2064;
constexpr int kPartnersPerSheet = 5;
constexpr int kHoldingsPerSheet = 3;
constexpr int kHoldersPerSheet = 6;

// The first record of each I4 pair of a partner (participation code in "123456789R").
std::vector<std::size_t> partnerPairs(const PageData& d) {
  std::vector<std::size_t> firsts;
  const auto& lines = d.text("I4");
  for (std::size_t r = 0; r + 1 < lines.size(); r += 2) {
    const char code = d.chars("I4", 47, 47, r)[0];
    if (code != ' ' && std::string_view("123456789R").find(code) != std::string_view::npos)
      firsts.push_back(r);
  }
  return firsts;
}

// Entry `row` of this sheet of a list with `room` entries per sheet.
std::size_t entry(const PageData& d, int room, int row) {
  return static_cast<std::size_t>((d.sheet - 1) * room + row);
}

void raiseSheets(const PageData& d) {
  const auto need = [&d] {
    if (d.sheets < d.sheet + 1) d.sheets = d.sheet + 1;
  };
  // The pair after the sheet's last partner may be anyone's: it still makes a further sheet.
  const auto partners = partnerPairs(d);
  const std::size_t last = entry(d, kPartnersPerSheet, kPartnersPerSheet - 1);
  if (last < partners.size() && partners[last] + 2 < d.text("I4").size()) need();
  if (d.text("P1").size() > entry(d, kHoldingsPerSheet, kHoldingsPerSheet)) need();
  if (d.text("P2").size() > entry(d, kHoldersPerSheet, kHoldersPerSheet)) need();
}

// Characters a to b of partner `row` of this sheet (its pair's second record when `second`);
// nothing when there is no such partner.
template <int Row, bool Second, int A, int B>
FieldValue partner(const PageData& d) {
  const auto pairs = partnerPairs(d);
  const std::size_t n = entry(d, kPartnersPerSheet, Row);
  if (n >= pairs.size()) return std::string();
  return d.chars("I4", A, B, pairs[n] + (Second ? 1 : 0));
}

template <int Row>
FieldValue partnerIsRepresented(const PageData& d) {
  const auto pairs = partnerPairs(d);
  const std::size_t n = entry(d, kPartnersPerSheet, Row);
  const bool represented = n < pairs.size() && d.chars("I4", 47, 47, pairs[n]) == "R";
  return std::string(represented ? "1" : "0");
}

// Only in the regime of entities taxed on attribution: the second record's characters.
template <int Row, int A, int B>
FieldValue partnerAttributed(const PageData& d) {
  if (d.ws().M_REGTRIBU != "9") return std::string(B - A + 1, ' ');
  auto text = std::get<std::string>(partner<Row, true, A, B>(d));
  text.resize(B - A + 1, ' ');
  return text;
}

template <int Row>
constexpr std::array<FieldRow, 6> partnerRow(int at) {
  return {{
      {at, 9, Kind::ZeroPaddedOrBlank, computed(partner<Row, false, 1, 10>)},
      {at + 9, 1, Kind::Text, computed(partner<Row, false, 46, 46>)},
      {at + 10, 1, Kind::Literal, computed(partnerIsRepresented<Row>)},
      {at + 11, 40, Kind::Text, computed(partner<Row, false, 11, 45>)},
      {at + 51, 17, Kind::Text, computed(partnerAttributed<Row, 39, 53>)},
      {at + 68, 2, Kind::Literal, computed(partnerAttributed<Row, 37, 38>)},
  }};
}

// Characters a to b of entry `row` of this sheet of a list section; blanks when missing.
template <char C1, char C2, int Room, int Row, int A, int B>
FieldValue listChars(const PageData& d) {
  constexpr char code[] = {C1, C2, 0};
  const std::size_t n = entry(d, Room, Row);
  if (n >= d.text(code).size()) return std::string(B - A + 1, ' ');
  return d.chars(code, A, B, n);
}

template <int Row, int A, int B>
constexpr auto holding = listChars<'P', '1', kHoldingsPerSheet, Row, A, B>;
template <int Row, int A, int B>
constexpr auto holder = listChars<'P', '2', kHoldersPerSheet, Row, A, B>;

template <int Row>
constexpr std::array<FieldRow, 8> holdingRow(int at) {
  return {{
      {at, 9, Kind::ZeroPaddedOrBlank, computed(holding<Row, 1, 10>)},
      {at + 9, 6, Kind::Blanks},
      {at + 15, 30, Kind::Text, computed(holding<Row, 11, 45>)},
      {at + 45, 2, Kind::Literal, computed(holding<Row, 46, 47>)},
      {at + 47, 5, Kind::Number100, computed(holding<Row, 58, 63>)},
      {at + 52, 17, Kind::Amount, computed(holding<Row, 48, 57>)},
      {at + 69, 17, Kind::Amount, computed(holding<Row, 48, 57>)},
      {at + 86, 204, Kind::Zeros},
  }};
}

// The holder's tax number only when its share (P2:40-41) is above zero.
template <int Row>
FieldValue holderNif(const PageData& d) {
  const auto share = std::get<std::string>(holder<Row, 40, 41>(d));
  if (!(Decimal::leading(share) > Decimal(0))) return std::string();
  return holder<Row, 1, 10>(d);
}

template <int Row>
FieldValue holderIsMarked(const PageData& d) {
  return std::string(std::get<std::string>(holder<Row, 59, 59>(d)) == "X" ? "1" : "0");
}

template <int Row>
constexpr std::array<FieldRow, 8> holderRow(int at) {
  return {{
      {at, 9, Kind::ZeroPaddedOrBlank, computed(holderNif<Row>)},
      {at + 9, 6, Kind::Blanks},
      {at + 15, 1, Kind::Literal, computed(holderIsMarked<Row>)},
      {at + 16, 1, Kind::Literal, computed(holder<Row, 58, 58>)},
      {at + 17, 37, Kind::Text, computed(holder<Row, 11, 39>)},
      {at + 54, 2, Kind::Literal, computed(holder<Row, 40, 41>)},
      {at + 56, 17, Kind::Amount, computed(holder<Row, 42, 51>)},
      {at + 73, 5, Kind::Number100, computed(holder<Row, 52, 57>)},
  }};
}

// First-sheet values: the total of the holdings, the two percentages of the first holder.
FieldValue holdingsTotal(const PageData& d) {
  Money total;
  if (d.sheet != 1) return total;
  for (std::size_t r = 0; r < d.text("P1").size(); ++r)
    total += Money::of(Decimal::leading(d.chars("P1", 48, 57, r)));
  return total;
}

template <int A, int B>
FieldValue firstHolder(const PageData& d) {
  if (d.sheet != 1 || d.text("P2").empty()) return Decimal(0);
  return Decimal::leading(d.chars("P2", A, B));
}

constexpr std::size_t kRowCount = 5 * 6 + 3 * 8 + 3 + 6 * 8 + 3;

// The rows of the page: five partner rows of 70, three holding rows of 290, the holdings' totals,
// six holder rows of 78 and the first holder's percentages.
constexpr std::array<FieldRow, kRowCount> buildRows() {
  std::array<FieldRow, kRowCount> rows{};
  std::size_t i = 0;
  const auto add = [&rows, &i](const auto& group) {
    for (const FieldRow& row : group) rows[i++] = row;
  };
  add(partnerRow<0>(13));
  add(partnerRow<1>(83));
  add(partnerRow<2>(153));
  add(partnerRow<3>(223));
  add(partnerRow<4>(293));
  add(holdingRow<0>(363));
  add(holdingRow<1>(653));
  add(holdingRow<2>(943));
  add(std::array<FieldRow, 3>{{
      {1233, 17, Kind::Amount, computed(holdingsTotal)},
      {1250, 17, Kind::Amount, computed(holdingsTotal)},
      {1267, 136, Kind::Zeros},
  }});
  add(holderRow<0>(1403));
  add(holderRow<1>(1481));
  add(holderRow<2>(1559));
  add(holderRow<3>(1637));
  add(holderRow<4>(1715));
  add(holderRow<5>(1793));
  add(std::array<FieldRow, 3>{{
      {1871, 5, Kind::Number100, computed(firstHolder<60, 65>)},
      {1876, 5, Kind::Number100, computed(firstHolder<66, 71>)},
      {1881, 196, Kind::Blanks},
  }});
  return rows;
}

constexpr auto kRows = buildRows();
static_assert(shell::contiguous(kRows, kFirst, kLength));

}  // namespace

const shell::PageTable kPage2{kRows, kFirst, kLength, raiseSheets};

}  // namespace mx::taxoutput
