// Pages 15, 16, 6B, 17, 18 and 8B of the submission file: negative tax bases and other amounts
// carried forward from earlier years, and the deductions carried forward and generated in the
// year, each list distributed against the limit or cap of this return.
#include "taxoutput/deduction_split.h"
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using namespace deduction;
using shell::computed;
using shell::field;

constexpr int kFirst = 13;
using Rows = RowList<200>;

// Rows of two fields of a section and their difference: XX.(a+i), XX.(b+i), the difference.
template <Code S, int A, int B, std::size_t N>
constexpr void differenceRows(Rows& l) {
  const auto diffs = differences<S, A, B, N>();
  for (int i = 0; i < int(N); ++i)
    l.amount(field(S.view(), A + i)).amount(field(S.view(), B + i)).amount(diffs[std::size_t(i)]);
}
// Rows of 72: origin XX.(origin+i), its percentage XX.(rate+i) times 100 in 4 digits, then the
// amount, applied and pending of row i of `sources` (or a zero amount as pending when
// `pendingWritten` is false).
template <std::size_t N>
constexpr void originRows(Rows& l, std::string_view code, int origin, int rate,
                          const std::array<std::array<Source, 3>, N>& sources,
                          bool pendingWritten = true) {
  for (int i = 0; i < int(N); ++i) {
    const auto& row = sources[std::size_t(i)];
    l.amount(field(code, origin + i)).add(4, Kind::Number100, field(code, rate + i));
    l.amount(row[0]).amount(row[1]);
    if (pendingWritten)
      l.amount(row[2]);
    else
      l.zeroAmounts(1);
  }
}

// Page 15: negative bases of D5 against A6.27, and the D7 lists.
constexpr Chain kD5{Rule::Limit, {{{"D5", 3, 23, "A6", 27}}}, NonPositiveRows::LeaveLimit};
constexpr Chain kD7Rows{Rule::Limit, {{{"D7", 14, 7, "D7", 41}}}};
constexpr Chain kD7Later{Rule::Limit, {{{"D7", 47, 4, "D7", 57}}}};
constexpr Chain kD7Single{Rule::Limit, {{{"D7", 46, 1, "D7", 58}}}};

// The negative result of the year, as a positive amount to offset later.
FieldValue lossOfTheYear(const PageData& d) {
  const Money base = d.field("A6", 42);
  return base.negative() ? -base : Money();
}

constexpr Rows build15() {
  Rows l(kFirst);
  l.amounts(cells<kD5, 0, 23>());
  l.at(1186).amounts(totals<kD5, 0, 23>());
  l.amount(computed(lossOfTheYear)).amount(computed(lossOfTheYear));
  originRows(l.at(1271), "D7", 3, 25, cells<kD7Rows, 0, 7>());
  l.at(1775).amount(computed(fieldSum<"D7", 3, 9>));
  l.amounts(totals<kD7Rows, 0, 7>());
  l.add(7, Kind::Number10000, field("D7", 32));
  originRows(l.at(1850), "D7", 42, 52, cells<kD7Later, 0, 4>());
  l.at(2138).zeroAmounts(1).add(4, Kind::Zeros).zeroAmounts(3);
  l.at(2210).amount(computed(fieldSum<"D7", 42, 45>));
  l.amounts(totals<kD7Later, 0, 4>());
  l.add(7, Kind::Number10000, field("D7", 56));
  const auto single = cells<kD7Single, 0, 1>()[0];
  l.at(2285).amounts(single).amounts(single);
  return l;
}

// Page 16: the three D8 lists, each against its own limit, and the D3 pairs of rows 16 to 29.
constexpr Chain kD8First{Rule::Limit, {{{"D8", 17, 8, "D8", 41}}}};
constexpr Chain kD8Second{Rule::Limit, {{{"D8", 25, 4, "D8", 42}}}};
constexpr Chain kD8Third{Rule::Limit, {{{"D8", 15, 2, "D8", 43}}}};

FieldValue d3Difference16To29(const PageData& d) {
  return fieldSumOf<"D3", 16, 29>(d) - fieldSumOf<"D3", 46, 59>(d);
}

constexpr Rows build16() {
  Rows l(kFirst);
  l.add(144, Kind::Zeros);
  originRows(l.at(157), "D8", 3, 29, cells<kD8First, 0, 8>(), false);
  const auto first = totals<kD8First, 0, 8>();
  l.at(733).amount(computed(fieldSum<"D8", 3, 10>)).amount(first[0]).amount(first[1]);
  l.zeroAmounts(1).add(7, Kind::Number10000, field("D8", 40));
  originRows(l.at(808), "D8", 11, 37, cells<kD8Second, 0, 4>());
  l.at(1096).zeroAmounts(1).add(4, Kind::Zeros).zeroAmounts(3);
  l.at(1168).amount(computed(fieldSum<"D8", 11, 14>));
  l.amounts(totals<kD8Second, 0, 4>());
  l.add(7, Kind::Number10000, field("D8", 40));
  l.at(1243).amounts(cells<kD8Third, 0, 2>());
  l.at(1345).amounts(totals<kD8Third, 0, 2>());
  l.at(1396).zeroAmounts(8);
  differenceRows<"D3", 16, 46, 14>(l.at(1532));
  l.at(2246).amount(computed(fieldSum<"D3", 16, 29>)).amount(computed(fieldSum<"D3", 46, 59>));
  l.amount(computed(d3Difference16To29));
  return l;
}

// Page 6B: the D1 deductions of rows 2 to 8 against the cap D1.38, and section D4, whose rows 8
// to 22 are capped by D4.34. A missing D4 record gives zeros in the same places.
constexpr Chain kD1Early{Rule::Cap, {{{"D1", 4, 7, "D1", 38}}}};
constexpr Chain kD4{Rule::Cap, {{{"D4", 10, 15, "D4", 34}}}};

// The D4 totals: the six pairs of rows 1 to 6, the D4.9 row and the capped rows 8 to 22.
FieldValue d4Amounts(const PageData& d) {
  return fieldSumOf<"D4", 3, 9>(d) + totalOf<kD4, 0, 15, Col::Amount>(d);
}
FieldValue d4Seconds(const PageData& d) {
  return fieldSumOf<"D4", 27, 33>(d) + totalOf<kD4, 0, 15, Col::Applied>(d);
}
FieldValue d4Thirds(const PageData& d) {
  return fieldSumOf<"D4", 3, 9>(d) - fieldSumOf<"D4", 27, 33>(d) +
         totalOf<kD4, 0, 15, Col::Pending>(d);
}

constexpr Rows build6B() {
  Rows l(kFirst);
  // Row 2 writes only its amount and the part applied; its pending part counts as nothing.
  const auto d1 = cells<kD1Early, 0, 7>();
  l.amount(d1[0][0]).amount(d1[0][1]);
  for (std::size_t i = 1; i < d1.size(); ++i) l.amounts(d1[i]);
  l.at(353).amount(computed(total<kD1Early, 0, 7, Col::Amount>));
  l.amount(computed(total<kD1Early, 0, 7, Col::Applied>));
  l.amount(computed(total<kD1Early, 1, 7, Col::Pending>));
  l.at(404).zeroAmounts(9);
  differenceRows<"D4", 3, 27, 6>(l.at(557));
  l.at(863).zeroAmounts(3);
  differenceRows<"D4", 9, 33, 1>(l.at(914));
  l.at(965).zeroAmounts(17);
  const auto d4 = cells<kD4, 0, 15>();
  for (std::size_t i = 0; i < 12; ++i) l.amounts(d4[i]);
  l.at(1866).zeroAmounts(3);
  for (std::size_t i = 12; i < 14; ++i) l.amounts(d4[i]);
  l.at(2019).zeroAmounts(3);
  l.amounts(d4[14]);
  l.at(2121).amount(computed(d4Amounts)).amount(computed(d4Seconds)).amount(computed(d4Thirds));
  l.zeroAmounts(2);
  return l;
}

// Pages 17 and 18: the D1 rows 9 to 34 capped by D1.39, then the D2 rows 1 to 51 capped by D2.54,
// the applied total running on from the D1 rows. Page 17 writes the first 40 rows, page 18 the
// rest and the totals.
constexpr Chain kD1D2{Rule::Cap, {{{"D1", 11, 26, "D1", 39}, {"D2", 3, 51, "D2", 54}}}};

constexpr Rows build17() {
  Rows l(kFirst);
  l.zeroAmounts(11);
  l.at(200).amounts(cells<kD1D2, 0, 26>());
  l.at(1526).amounts(cells<kD1D2, 26, 14>());
  return l;
}

constexpr Rows build18() {
  Rows l(kFirst);
  l.amounts(cells<kD1D2, 40, 30>());
  l.at(1543).zeroAmounts(60);
  l.at(2563).amounts(cells<kD1D2, 70, 7>());
  l.at(2920).amounts(totals<kD1D2, 40, 77>());
  l.at(2971).amounts(totals<kD1D2, 0, 77>());
  return l;
}

// Page 8B: the D3 pairs of rows 3 to 14 and D3.15.
FieldValue d3Difference4To14(const PageData& d) {
  return fieldSumOf<"D3", 4, 14>(d) - fieldSumOf<"D3", 34, 44>(d);
}

constexpr Rows build8B() {
  Rows l(kFirst);
  l.add(2, Kind::Zeros).amount(field("D3", 3)).amount(field("D3", 33));
  differenceRows<"D3", 4, 34, 11>(l.at(49));
  l.at(610).amount(computed(fieldSum<"D3", 3, 14>)).amount(computed(fieldSum<"D3", 33, 44>));
  l.amount(computed(d3Difference4To14)).amount(field("D3", 15));
  l.zeroAmounts(56);
  return l;
}

constexpr Rows kRows15 = build15();
constexpr Rows kRows16 = build16();
constexpr Rows kRows6B = build6B();
constexpr Rows kRows17 = build17();
constexpr Rows kRows18 = build18();
constexpr Rows kRows8B = build8B();
static_assert(shell::contiguous(kRows15.span(), kFirst, 2374));
static_assert(shell::contiguous(kRows16.span(), kFirst, 2284));
static_assert(shell::contiguous(kRows6B.span(), kFirst, 2193));
static_assert(shell::contiguous(kRows17.span(), kFirst, 2227));
static_assert(shell::contiguous(kRows18.span(), kFirst, 3009));
static_assert(shell::contiguous(kRows8B.span(), kFirst, 1617));

}  // namespace

const shell::PageTable kPage15{kRows15.span(), kFirst, 2374};
const shell::PageTable kPage16{kRows16.span(), kFirst, 2284};
const shell::PageTable kPage6B{kRows6B.span(), kFirst, 2193};
const shell::PageTable kPage17{kRows17.span(), kFirst, 2227};
const shell::PageTable kPage18{kRows18.span(), kFirst, 3009};
const shell::PageTable kPage8B{kRows8B.span(), kFirst, 1617};

}  // namespace mx::taxoutput
