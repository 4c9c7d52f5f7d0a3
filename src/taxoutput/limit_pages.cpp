// Pages 19, 20 and 2B of the submission file: the D2 deductions capped by L4.18 and the
// distribution of the result, the limit on net financial expenses, and the reserves of section
// A6.
#include "store/working_set.h"
#include "taxoutput/deduction_split.h"
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using namespace deduction;
using shell::computed;
using shell::field;
using shell::WorkArray;

// All three pages start at position 13; their lengths, 1785, 1462 and 1922, are checked against
// the built rows at the end.
constexpr int kFirst = 13;
using Rows = RowList<120>;

Money positive(Money m) {
  return m.negative() ? Money() : m;
}

// Page 19.
constexpr Chain kD2Capped{Rule::Cap, {{{"D2", 65, 8, "L4", 18}}}};

// DIST i, each taken as zero when negative, summed over i = from .. to.
Money distPositive(const PageData& d, int from, int to) {
  // Each DIST value is clamped before it is added, so a negative one does not lower the total:
  // DIST 1 to 3 of 100, -40 and 10 give 110, not 70. Slot i is element i - 1.
  Money total;
  for (int i = from; i <= to; ++i) total += positive(d.ws().A_DIST1[std::size_t(i - 1)]);
  return total;
}
template <int I>
FieldValue distOrZero(const PageData& d) {
  return distPositive(d, I, I);
}
template <int From, int To>
FieldValue distPositiveSum(const PageData& d) {
  return distPositive(d, From, To);
}
// What is left of the result to distribute after the other destinations, never below zero.
FieldValue distRemainder(const PageData& d) {
  // With DIST 1 to 3 giving 500 and DIST 4 to 11 giving 300, the remainder is 200; if DIST 4 to 11
  // give 650 instead, it is 0.
  return positive(distPositive(d, 1, 3) - distPositive(d, 4, 11));
}

constexpr Rows build19() {
  // Thirty zero amounts, then eight lines of five amounts (the D2 field, the three capped cells
  // and a zero), bring the position to 13 + 17 × 70 = 1203, the position named by the at(1203)
  // below.
  Rows l(kFirst);
  l.zeroAmounts(30);
  const auto d2 = cells<kD2Capped, 0, 8>();
  for (int i = 0; i < 8; ++i) {
    const auto& row = d2[std::size_t(i)];
    l.amount(field("D2", 56 + i)).amount(row[0]).amount(row[1]).amount(row[2]).zeroAmounts(1);
  }
  l.at(1203).amount(computed(fieldSum<"D2", 56, 63>));
  // The chain's totals take three amounts, positions 1220 to 1270, so the next at() names 1271.
  l.amounts(totals<kD2Capped, 0, 8>());
  l.at(1271).amount(computed(distOrZero<1>)).amount(computed(distOrZero<2>));
  l.amount(computed(distOrZero<3>));
  l.amount(computed(distPositiveSum<1, 3>)).amount(computed(distPositiveSum<4, 6>));
  l.amount(computed(distOrZero<4>)).amount(computed(distOrZero<5>)).amount(computed(distOrZero<6>));
  l.amount(computed(distOrZero<7>)).amount(computed(distOrZero<8>)).zeroAmounts(1);
  l.amount(computed(distOrZero<9>)).amount(computed(distOrZero<10>)).zeroAmounts(1);
  l.at(1509).amount(computed(distRemainder)).amount(computed(distOrZero<11>));
  // From 1509 the rows take 17 amounts and end at 1797, the last of the 1785 positions counted
  // from 13.
  l.amount(computed(distPositiveSum<1, 3>)).zeroAmounts(14);
  return l;
}

// Page 20: net financial expenses and the limit of 30 % of the operating result.
Money resu(const PageData& d, int n) {
  return d.ws().A_RESU1[std::size_t(n - 1)];
}
Money netFinancialExpenses(const PageData& d) {
  // RESU 34 to 36 are negated, so values of -50, -30 and 0 give net expenses of 80.
  return -(resu(d, 34) + resu(d, 35) + resu(d, 36));
}
// M_1248: the net financial expenses less the financial income of RESU 31 and 32, not below 0.
Money m1248(const PageData& d) {
  // With net expenses of 80 and RESU 31 and 32 adding up to 20, M_1248 is 60; income above the
  // expenses gives 0.
  return positive(netFinancialExpenses(d) - (resu(d, 31) + resu(d, 32)));
}
// M_1249: 30 % of the operating result when it is positive, at least M_1248.
Money m1249(const PageData& d) {
  // The operating result is RESU 1 to 28 without 21, 22 and 24 to 27, plus 29 and 30. An operating
  // result of 1000 gives a limit of 300; with M_1248 at 400 the result is 400, so M_1249 is never
  // below M_1248.
  Money operating = store::sumSlots(d.ws().A_RESU1, 1, 28);
  for (int n : {21, 22, 24, 25, 26, 27}) operating -= resu(d, n);
  operating += resu(d, 29) + resu(d, 30);
  const Money limit = operating > Money() ? operating.percent(platform::Decimal(30)) : Money();
  return limit < m1248(d) ? m1248(d) : limit;
}

FieldValue netFinancial(const PageData& d) {
  return netFinancialExpenses(d);
}
FieldValue excessExpenses(const PageData& d) {
  return m1248(d);
}
FieldValue limitOfExpenses(const PageData& d) {
  return m1249(d);
}
FieldValue limitShown(const PageData& d) {
  // All three shown rows are zero when M_1249 is zero. With a limit of 300 and expenses of 100
  // they read 300, 100 and 200.
  return m1249(d) > Money() ? m1249(d) : Money();
}
FieldValue expensesShown(const PageData& d) {
  return m1249(d) > Money() ? m1248(d) : Money();
}
FieldValue limitLeft(const PageData& d) {
  return m1249(d) > Money() ? positive(m1249(d) - m1248(d)) : Money();
}

constexpr Rows build20() {
  Rows l(kFirst);
  l.zeroAmounts(5);
  l.at(98).amount(computed(netFinancial)).amount(computed(netFinancial));
  l.amount(shell::workSum(WorkArray::Resu, 31, 32));
  l.amount(computed(excessExpenses)).amount(computed(limitOfExpenses));
  l.at(183).amount(shell::workSum(WorkArray::Resu, 1, 28));
  l.amount(shell::resu(21)).amount(shell::resu(22)).amount(shell::workSum(WorkArray::Resu, 24, 27));
  l.amount(shell::workSum(WorkArray::Resu, 29, 30)).zeroAmounts(1);
  l.at(285).amount(computed(excessExpenses)).zeroAmounts(38);
  l.at(948).amount(computed(excessExpenses)).zeroAmounts(4);
  l.at(1033).amount(computed(excessExpenses)).zeroAmounts(19);
  for (int i = 0; i < 2; ++i)
    l.amount(computed(limitShown)).amount(computed(expensesShown)).amount(computed(limitLeft));
  return l;
}

// Page 2B: reserves of A6, each pair with what the first exceeds the second by (never below 0).
template <int A, int B>
Money excessOf(const PageData& d) {
  // A6.A less A6.B, clamped: 70 against 100 gives 0, not -30.
  return positive(d.field("A6", A) - d.field("A6", B));
}
template <int A, int B>
FieldValue excess(const PageData& d) {
  return excessOf<A, B>(d);
}
template <int... N>
FieldValue a6Sum(const PageData& d) {
  // The fold starts from a zero Money and adds the A6 fields in the order given.
  return (d.field("A6", N) + ... + Money());
}
FieldValue reservesExcess(const PageData& d) {
  const Money first = excessOf<31, 32>(d);
  // The excess of A6.43 over A6.44 is added only when A6.31 exceeds A6.32; otherwise the row is
  // zero even if the second excess is positive.
  return first > Money() ? first + excessOf<43, 44>(d) : Money();
}
FieldValue appliedExcess(const PageData& d) {
  // The three excesses are clamped one by one, while A6.52 is added as it stands.
  return excessOf<9, 11>(d) + excessOf<33, 35>(d) + excessOf<45, 47>(d) + d.field("A6", 52);
}
FieldValue dist5BothYears(const PageData& d) {
  // Element 4 is slot 5 of each work array, using the same 1-based slots as distPositive.
  return d.ws().A_DIST2[4] + d.ws().A_DIST1[4];
}

constexpr Rows build2B() {
  Rows l(kFirst);
  l.amount(field("A6", 5)).amount(field("A6", 6)).amount(field("A6", 31)).amount(field("A6", 32));
  l.amount(computed(excess<31, 32>)).zeroAmounts(3);
  l.at(149).amount(field("A6", 43)).amount(field("A6", 44)).amount(computed(excess<43, 44>));
  l.amount(computed(a6Sum<5, 31, 43>)).amount(computed(a6Sum<6, 32, 44>));
  l.amount(computed(reservesExcess)).amount(shell::dist(4)).zeroAmounts(3);
  l.at(319).amount(field("A6", 9)).amount(field("A6", 11)).amount(computed(excess<9, 11>));
  l.amount(field("A6", 33)).amount(field("A6", 35)).amount(computed(excess<33, 35>));
  l.amount(field("A6", 45)).amount(field("A6", 47)).amount(computed(excess<45, 47>));
  l.zeroAmounts(3);
  l.at(523).amount(field("A6", 52)).zeroAmounts(1).amount(field("A6", 52));
  l.amount(computed(a6Sum<9, 33, 45, 52>)).amount(computed(a6Sum<11, 35, 47>));
  l.amount(computed(appliedExcess)).zeroAmounts(12);
  const Source priorDist5 = shell::work(WorkArray::PriorDist, 5);
  l.at(829).amount(priorDist5).amount(priorDist5).zeroAmounts(6);
  l.at(965).amount(shell::dist(5)).amount(shell::dist(5)).zeroAmounts(2);
  l.at(1033).amount(computed(dist5BothYears)).amount(computed(dist5BothYears));
  // The last 868 positions are zeros, ending at 1934 = 13 + 1922 - 1.
  l.at(1067).add(868, Kind::Zeros);
  return l;
}

constexpr Rows kRows19 = build19();
constexpr Rows kRows20 = build20();
constexpr Rows kRows2B = build2B();
static_assert(shell::contiguous(kRows19.span(), kFirst, 1785));
static_assert(shell::contiguous(kRows20.span(), kFirst, 1462));
static_assert(shell::contiguous(kRows2B.span(), kFirst, 1922));

}  // namespace

const shell::PageTable kPage19{kRows19.span(), kFirst, 1785};
const shell::PageTable kPage20{kRows20.span(), kFirst, 1462};
const shell::PageTable kPage2B{kRows2B.span(), kFirst, 1922};

}  // namespace mx::taxoutput
