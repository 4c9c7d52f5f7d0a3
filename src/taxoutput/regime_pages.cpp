// Pages 21 to 24 and 26 of the submission file, written only for the companies of a special
// regime: the tax group (GR), the reserves and the cooperative (D6, CO, D5, L1), mergers (FU),
// groupings and joint ventures with the imputation to their members (A1, A6, T1, T2, L2, L4,
// L5, with further sheets of ten members) and joint taxation with the foral territories (TR,
// L5, L6).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/joint_taxation.h"
#include "taxoutput/deduction_splits.h"
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using platform::Decimal;
using platform::Money;
using shell::chars;
using shell::computed;
using shell::field;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::literal;
using shell::PageData;
using shell::Source;

constexpr int kFirst = 13;

constexpr FieldRow amount(int position, Source source) {
  return {position, 17, Kind::Amount, source};
}
constexpr FieldRow zeroAmounts(int position, int count) {
  return {position, 17 * count, Kind::Zeros};
}

// The rows of a page gathered into one array; each group of rows comes from a function of its
// index, called for 0 to Count - 1 (the index a template argument, as the row's sources need).
template <std::size_t N>
struct Rows {
  std::array<FieldRow, N> rows{};
  std::size_t size = 0;

  constexpr void add(const FieldRow& row) { rows[size++] = row; }
  template <std::size_t M>
  constexpr void add(const std::array<FieldRow, M>& group) {
    for (const FieldRow& row : group) add(row);
  }
  template <int Count, typename Group>
  constexpr void repeat(Group group) {
    [&]<int... I>(std::integer_sequence<int, I...>) {
      (add(group(std::integral_constant<int, I>{})), ...);
    }
    (std::make_integer_sequence<int, Count>{});
  }
};

bool flagOn(std::string_view flag) {
  return flag.starts_with('+');
}

// ---- Page 21: the tax group ------------------------------------------------------------------

constexpr int kLength21 = 470;

// Characters a to b of GR record `Record` (0: the first); blanks without it or outside the
// group regime.
template <int Record, int A, int B>
FieldValue group(const PageData& d) {
  if (!flagOn(d.ws().M_REGGRUPO)) return std::string(B - A + 1, ' ');
  return d.chars("GR", A, B, Record);
}

// A group code: nine characters of a GR record, as text in `width`.
template <int Record, int A>
constexpr FieldRow groupCode(int at, int width) {
  return {at, width, Kind::Text, computed(group<Record, A, A + 8>)};
}

// Codes in 15 positions followed by 2 blanks.
template <int Record, int A>
constexpr std::array<FieldRow, 2> groupCodeRow(int at) {
  return {{groupCode<Record, A>(at, 15), {at + 15, 2, Kind::Blanks}}};
}

constexpr auto buildRows21() {
  Rows<1 + 12 * 2 + 2 + 5 + 5> r;
  r.add(amount(13, computed(group<0, 67, 78>)));
  // Codes 1 to 6 of the first record, then code 7 and codes 8 to 12 (the second record's).
  r.repeat<6>([](auto i) { return groupCodeRow<0, 1 + 9 * i>(30 + 17 * i); });
  r.add(groupCodeRow<0, 55>(132));
  r.repeat<5>([](auto i) { return groupCodeRow<1, 1 + 9 * i>(149 + 17 * i); });
  r.add(amount(234, computed(group<1, 67, 78>)));
  r.add({251, 3, Kind::Number, computed(group<1, 64, 66>)});
  // Codes 10 to 14, in nine positions each.
  r.repeat<5>(
      [](auto i) { return std::array<FieldRow, 1>{groupCode<1, 19 + 9 * i>(254 + 9 * i, 9)}; });
  r.add({299, 17, Kind::Zeros});
  r.add({316, 3, Kind::Literal, literal("100")});
  r.add({319, 72, Kind::Zeros});
  r.add({391, 66, Kind::Blanks});
  r.add({457, 26, Kind::Zeros});
  return r.rows;
}

constexpr auto kRows21 = buildRows21();
static_assert(shell::contiguous(kRows21, kFirst, kLength21));

// ---- Page 22: reserves and the cooperative ---------------------------------------------------

constexpr int kLength22 = 1853;
constexpr int kCooperativeBases = 20;

bool cooperative(const PageData& d) {
  return d.ws().M_REGTRIBU == "4";
}

// D6.(R+2) - D6.(R+7) - D6.(R+12): what is left of a reserve.
template <int R>
FieldValue reserveLeft(const PageData& d) {
  return d.field("D6", R + 2) - d.field("D6", R + 7) - d.field("D6", R + 12);
}

// CO.n, only for a cooperative.
template <int N>
FieldValue co(const PageData& d) {
  return cooperative(d) ? d.field("CO", N) : Money();
}

struct SplitRow {
  Money amount, applied, pending;
};

// The cooperative's negative bases D5.3 to D5.22 set against the limit L1.14 in order; a base
// of 0 or less is written as zeros and leaves the limit as it was.
std::array<SplitRow, kCooperativeBases> cooperativeBases(const PageData& d) {
  std::array<SplitRow, kCooperativeBases> rows{};
  if (!cooperative(d) || d.numeric("D5").empty()) return rows;
  std::vector<Money> bases;
  for (int r = 1; r <= kCooperativeBases; ++r) bases.push_back(d.field("D5", r + 2));
  const std::vector<Split> splits =
      limitSplit(d.field("L1", 14), bases, NonPositiveRows::LeaveLimit);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (bases[i] > Money()) rows[i] = {bases[i], splits[i].applied, splits[i].pending};
  return rows;
}

template <int Row, Money SplitRow::*Part>
FieldValue cooperativeBase(const PageData& d) {
  return cooperativeBases(d)[Row].*Part;
}

template <Money SplitRow::*Part>
FieldValue cooperativeTotal(const PageData& d) {
  Money total;
  for (const SplitRow& row : cooperativeBases(d)) total += row.*Part;
  return total;
}

// The year's negative base, when there is one: -L1.22.
FieldValue yearLoss(const PageData& d) {
  const Money base = d.field("L1", 22);
  return base.negative() ? -base : Money();
}

constexpr auto buildRows22() {
  Rows<3 + 4 * 4 + 2 + 3 * 2 + 3 + 6 * 2 + 2 + 3 * kCooperativeBases + 5> r;
  r.add(amount(13, field("D6", 17)));
  r.add(amount(30, field("D6", 22)));
  r.add(amount(47, field("D6", 27)));
  r.repeat<4>([](auto i) {
    constexpr int row = 16 + i, at = 64 + 68 * i;
    return std::array<FieldRow, 4>{
        {amount(at, field("D6", row + 2)), amount(at + 17, field("D6", row + 7)),
         amount(at + 34, field("D6", row + 12)), amount(at + 51, computed(reserveLeft<row>))}};
  });
  r.add(amount(336, field("D6", 32)));
  r.add(amount(353, field("D6", 33)));
  r.repeat<3>([](auto i) {
    constexpr int row = 1 + i, at = 370 + 34 * i;
    return std::array<FieldRow, 2>{
        {amount(at, computed(co<row + 2>)), amount(at + 17, computed(co<row + 6>))}};
  });
  r.add(amount(472, computed(co<30>)));
  r.add(amount(489, computed(co<31>)));
  r.add(amount(506, computed(co<10>)));
  r.repeat<6>([](auto i) {
    constexpr int row = 9 + i, at = 523 + 34 * i;
    return std::array<FieldRow, 2>{
        {amount(at, computed(co<row + 2>)), amount(at + 17, computed(co<row + 8>))}};
  });
  r.add(amount(727, computed(co<23>)));
  r.add(amount(744, computed(co<24>)));
  r.repeat<kCooperativeBases>([](auto i) {
    constexpr int at = 761 + 51 * i;
    return std::array<FieldRow, 3>{{
        amount(at, computed(cooperativeBase<i, &SplitRow::amount>)),
        amount(at + 17, computed(cooperativeBase<i, &SplitRow::applied>)),
        amount(at + 34, computed(cooperativeBase<i, &SplitRow::pending>)),
    }};
  });
  r.add(amount(1781, computed(cooperativeTotal<&SplitRow::amount>)));
  r.add(amount(1798, computed(cooperativeTotal<&SplitRow::applied>)));
  r.add(amount(1815, computed(cooperativeTotal<&SplitRow::pending>)));
  r.add(amount(1832, computed(yearLoss)));
  r.add(amount(1849, computed(yearLoss)));
  return r.rows;
}

constexpr auto kRows22 = buildRows22();
static_assert(shell::contiguous(kRows22, kFirst, kLength22));

// ---- Page 23: mergers, divisions and exchanges of shares --------------------------------------

constexpr int kLength23 = 830;

// Characters a to b of the second FU record.
template <int A, int B>
FieldValue secondMerger(const PageData& d) {
  return d.chars("FU", A, B, 1);
}

constexpr auto buildRows23() {
  Rows<10 + 4 * 3> r;
  r.add({13, 1, Kind::Text, chars("FU", 1, 1)});
  r.add({14, 9, Kind::Text, chars("FU", 2, 10)});
  r.add({23, 40, Kind::Text, chars("FU", 11, 55)});
  r.add({63, 9, Kind::Text, computed(secondMerger<2, 10>)});
  r.add({72, 40, Kind::Text, computed(secondMerger<11, 55>)});
  // The date as the merger screen stores it (dd-mm-yy), twice.
  r.add({112, 8, Kind::DateYmdOrZeros, chars("FU", 56, 63)});
  r.add({120, 8, Kind::DateYmdOrZeros, chars("FU", 56, 63)});
  r.add(amount(128, chars("FU", 64, 75)));
  r.add(amount(145, computed(secondMerger<56, 67>)));
  // The second amount runs to the end of the line (character 78).
  r.add(amount(162, computed(secondMerger<68, 78>)));
  r.repeat<4>([](auto i) {
    constexpr int at = 179 + 166 * i;
    return std::array<FieldRow, 3>{
        {{at, 99, Kind::Blanks}, {at + 99, 16, Kind::Zeros}, zeroAmounts(at + 115, 3)}};
  });
  return r.rows;
}

constexpr auto kRows23 = buildRows23();
static_assert(shell::contiguous(kRows23, kFirst, kLength23));

// ---- Page 24: groupings and joint ventures, with their members --------------------------------

constexpr int kLength24 = 1902;
constexpr int kMembersPerSheet = 10;

bool transparencyIs(const PageData& d, char type) {
  return d.ws().M_TIPOTRAN.size() == 1 && d.ws().M_TIPOTRAN[0] == type;
}

// The base imputed to the members: A6.3, but nothing when it is negative, except for the
// types that impute losses too ("3" and "4").
Money imputableBase(const PageData& d) {
  const Money base = d.field("A6", 3);
  if (base.negative() && !transparencyIs(d, '3') && !transparencyIs(d, '4')) return Money();
  return base;
}

// Whether the base and its withholdings are imputed to the members on this page.
bool imputed(const PageData& d) {
  return imputableBase(d) > Money() && !transparencyIs(d, '4');
}

FieldValue residentShare(const PageData& d) {
  return transparencyIs(d, '4') ? Decimal() : d.ws().M_RESITRAN;
}

FieldValue increases(const PageData& d) {
  return d.field("A6", 5) - d.field("A6", 6);
}

FieldValue taxBase(const PageData& d) {
  return d.field("A6", 42) - d.field("A6", 11) + d.field("A6", 12);
}

// T2.n, only when the base is imputed.
template <int N>
FieldValue imputedT2(const PageData& d) {
  return imputed(d) ? d.field("T2", N) : Money();
}

FieldValue imputedL2(const PageData& d) {
  Money sum;
  if (imputed(d))
    for (int n = 5; n <= 11; ++n) sum += d.field("L2", n);
  return sum;
}

FieldValue imputedL4(const PageData& d) {
  return imputed(d) ? d.field("L4", 9) : Money();
}

FieldValue payments(const PageData& d) {
  return d.field("L5", 4) + d.field("L5", 23);
}

// Characters a to b of member `Row` of this sheet (T1 records in order); blanks without one.
template <int Row, int A, int B>
FieldValue member(const PageData& d) {
  const auto n = static_cast<std::size_t>((d.sheet - 1) * kMembersPerSheet + Row);
  if (n >= d.text("T1").size()) return std::string(B - A + 1, ' ');
  return d.chars("T1", A, B, n);
}

template <int Row>
Decimal memberShare(const PageData& d) {
  return Decimal::leading(std::get<std::string>(member<Row, 40, 41>(d)));
}

// The member's tax number only when its share is above zero.
template <int Row>
FieldValue memberNif(const PageData& d) {
  if (!(memberShare<Row>(d) > Decimal())) return std::string();
  return member<Row, 1, 10>(d);
}

template <int Row>
FieldValue memberIsMarked(const PageData& d) {
  return std::string(std::get<std::string>(member<Row, 62, 62>(d)) == "X" ? "1" : "0");
}

template <int Row>
FieldValue memberResidence(const PageData& d) {
  if (!transparencyIs(d, '4')) return std::string(" ");
  return member<Row, 61, 61>(d);
}

// The member's part of the base: its percentage, to four decimals, of the imputable base.
template <int Row>
FieldValue memberBase(const PageData& d) {
  const auto coefficient = Decimal::leading(std::get<std::string>(member<Row, 52, 59>(d)));
  return imputableBase(d).percent(coefficient.rounded(4));
}

template <int Row>
constexpr std::array<FieldRow, 8> memberRow(int at) {
  return {{
      {at, 9, Kind::ZeroPaddedOrBlank, computed(memberNif<Row>)},
      {at + 9, 1, Kind::Literal, computed(memberIsMarked<Row>)},
      {at + 10, 1, Kind::Text, computed(member<Row, 60, 60>)},
      {at + 11, 1, Kind::Text, computed(memberResidence<Row>)},
      {at + 12, 34, Kind::Text, computed(member<Row, 11, 35>)},
      {at + 46, 2, Kind::Literal, computed(member<Row, 40, 41>)},
      amount(at + 48, computed(memberBase<Row>)),
      {at + 65, 7, Kind::Number10000, computed(member<Row, 52, 59>)},
  }};
}

// A further sheet when members are left after this sheet's ten.
void raiseMemberSheets(const PageData& d) {
  if (d.text("T1").size() > static_cast<std::size_t>(d.sheet * kMembersPerSheet))
    d.sheets = std::max(d.sheets, d.sheet + 1);
}

constexpr auto buildRows24() {
  Rows<6 + 4 * 2 + 6 + kMembersPerSheet * 8 + 10 * 2> r;
  r.add({13, 7, Kind::Number10000, computed(residentShare)});
  r.add(amount(20, field("A1", 3)));
  r.add(zeroAmounts(37, 1));
  r.add(amount(54, computed(increases)));
  r.add(amount(71, computed(taxBase)));
  r.add(amount(88, field("A6", 42)));
  r.repeat<4>([](auto i) {
    constexpr int row = 5 + i, at = 105 + 22 * i;
    return std::array<FieldRow, 2>{{amount(at, computed(imputedT2<row + 10>)),
                                    {at + 17, 5, Kind::Number100, computed(imputedT2<row + 2>)}}};
  });
  r.add(amount(193, computed(imputedL2)));
  r.add(amount(210, computed(imputedL4)));
  r.add(zeroAmounts(227, 1));
  r.add(amount(244, computed(payments)));
  r.add(amount(261, field("T2", 19)));
  r.add(amount(278, field("T2", 20)));
  r.repeat<kMembersPerSheet>([](auto i) { return memberRow<i>(295 + 72 * i); });
  r.repeat<10>([](auto i) {
    constexpr int at = 1015 + 90 * i;
    return std::array<FieldRow, 2>{{{at, 22, Kind::Blanks}, {at + 22, 68, Kind::Zeros}}};
  });
  return r.rows;
}

constexpr auto kRows24 = buildRows24();
static_assert(shell::contiguous(kRows24, kFirst, kLength24));

// ---- Page 26: joint taxation with the foral territories ---------------------------------------

constexpr int kLength26 = 1419;

shell::JointTable jointTaxation(const PageData& d) {
  const auto record = [&d](std::string_view code) {
    const auto& records = d.numeric(code);
    return records.empty() ? store::SectionValues{} : records.front();
  };
  return shell::F_GRUPO11(record("TR"), record("L5"), record("L6"));
}

template <int N>
FieldValue ag(const PageData& d) {
  return shell::jointItem(jointTaxation(d), N);
}

// Row i of the table: the three territories, the remainder and the foral total.
template <int I>
constexpr std::array<FieldRow, 5> jointRow(int at) {
  return {{amount(at, computed(ag<I>)), amount(at + 17, computed(ag<I + 10>)),
           amount(at + 34, computed(ag<I + 20>)), amount(at + 51, computed(ag<I + 30>)),
           amount(at + 68, computed(ag<I + 48>))}};
}

constexpr auto buildRows26() {
  Rows<7 + 5 + 10 * 5 + 3> r;
  r.add(amount(13, field("TR", 3)));
  r.add(amount(30, field("TR", 4)));
  r.add(amount(47, field("TR", 6)));
  r.add(amount(64, field("TR", 7)));
  r.add(amount(81, field("TR", 8)));
  r.add(amount(98, field("TR", 9)));
  r.add(amount(115, field("TR", 10)));
  // The territories' percentages, held times 100.
  r.repeat<5>([](auto i) {
    return std::array<FieldRow, 1>{{{132 + 5 * i, 5, Kind::Number, field("TR", 11 + i)}}};
  });
  r.add(jointRow<1>(157));
  r.add(jointRow<2>(242));
  r.add(jointRow<3>(327));
  r.add(jointRow<4>(412));
  r.add(jointRow<5>(497));
  r.add(jointRow<6>(582));
  r.add(zeroAmounts(667, 5));
  r.add(jointRow<7>(752));
  r.add(zeroAmounts(837, 10));
  r.add(jointRow<10>(1007));
  r.add(zeroAmounts(1092, 10));
  r.add(jointRow<8>(1262));
  r.add(jointRow<9>(1347));
  return r.rows;
}

constexpr auto kRows26 = buildRows26();
static_assert(shell::contiguous(kRows26, kFirst, kLength26));

}  // namespace

const shell::PageTable kPage21{kRows21, kFirst, kLength21};
const shell::PageTable kPage22{kRows22, kFirst, kLength22};
const shell::PageTable kPage23{kRows23, kFirst, kLength23};
const shell::PageTable kPage24{kRows24, kFirst, kLength24, raiseMemberSheets};
const shell::PageTable kPage26{kRows26, kFirst, kLength26};

}  // namespace mx::taxoutput
