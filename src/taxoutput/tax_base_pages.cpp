// Pages 12, 13, 14 and 4B of the submission file: the corrections to the accounting result and
// the tax base (increase and decrease of each correction row of A1 to A6), then the liquidation
// from L1, L2, L4, L5 and L7. A missing section reads as zeros, so every page keeps its layout.
#include <initializer_list>
#include <string_view>

#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using platform::Money;
using shell::computed;
using shell::dist;
using shell::field;
using shell::FieldRow;
using shell::FieldValue;
using shell::Kind;
using shell::literal;
using shell::PageData;
using shell::Source;

// Every page body starts at position 13 and each length is the body's length, so page 12 fills
// positions 13 to 1611.
constexpr int kFirst = 13;
constexpr int kLength12 = 1599;
constexpr int kLength13 = 1547;
constexpr int kLength14 = 871;
constexpr int kLength4B = 850;

constexpr FieldRow amount(int position, Source source) {
  // Each amount field is 17 characters wide, so the positions in the row tables step by 17: 13,
  // 30, 47 and so on.
  return {position, 17, Kind::Amount, source};
}
// A shortcut for a field read straight from a section, as in amount(30, "A1", 4).
constexpr FieldRow amount(int position, std::string_view code, int n) {
  return amount(position, field(code, n));
}
constexpr FieldRow zeroAmounts(int position, int count) {
  // One Zeros field covers `count` amount slots, so zeroAmounts(81, 2) fills positions 81 to 114
  // and the next row starts at 115.
  return {position, 17 * count, Kind::Zeros};
}

// Fields `from` to `to` of a section, those of `except` left out.
Money fieldSum(const PageData& d, std::string_view code, int from, int to,
               std::initializer_list<int> except = {}) {
  // Starts from a default-constructed Money and adds each field of the range that `except` does
  // not list. For example, fieldSum(d, "A2", 4, 18, {10}) adds 14 of the 15 fields.
  Money total;
  for (int n = from; n <= to; ++n) {
    bool skipped = false;
    // `except` is scanned in full for each field; the lists passed here hold at most five numbers.
    for (int e : except) skipped = skipped || e == n;
    if (!skipped) total += d.field(code, n);
  }
  return total;
}

Money a6(const PageData& d, int n) {
  return d.field("A6", n);
}

// Page 12: the accounting result with the first correction row applied.
FieldValue correctedResult(const PageData& d) {
  // Adds the increase A1 4 to the first slot of A_DIST1 and takes away the decrease A1 24. For
  // example, 1000 + 200 - 50 gives 1150 at position 64.
  return d.ws().A_DIST1[0] + d.field("A1", 4) - d.field("A1", 24);
}

// Page 13: all the increases and all the decreases of the corrections.
FieldValue totalIncreases(const PageData& d) {
  // The increases are the lower field numbers of each section: A1 5-16, A2 4-18 without 10, A3 and
  // A4 4-18, and A5 5-12. A6 20 and A6 17 are added to them.
  return fieldSum(d, "A1", 5, 16) + fieldSum(d, "A2", 4, 18, {10}) + fieldSum(d, "A3", 4, 18) +
         fieldSum(d, "A4", 4, 18) + fieldSum(d, "A5", 5, 12) + a6(d, 20) + a6(d, 17);
}
FieldValue totalDecreases(const PageData& d) {
  // The decreases are the fields from 24 upward, with the listed ones left out, plus A6 30, 29 and
  // 18.
  return fieldSum(d, "A1", 25, 36) + fieldSum(d, "A2", 24, 38, {31, 32, 34, 36, 37}) +
         fieldSum(d, "A3", 24, 38, {31, 32}) + fieldSum(d, "A4", 24, 38, {25}) +
         fieldSum(d, "A5", 24, 32) + a6(d, 30) + a6(d, 29) + a6(d, 18);
}

// Page 13: the tax base and its parts from A6.
Money offsetsApplied(const PageData& d) {
  // The four applied A6 fields, and the four reversed ones below, feed the base after offsets, the
  // full tax base and their own field. A change to either list therefore moves three fields of
  // page 13.
  return a6(d, 11) + a6(d, 35) + a6(d, 47) + a6(d, 51);
}
Money offsetsReversed(const PageData& d) {
  return a6(d, 12) + a6(d, 36) + a6(d, 48) + a6(d, 52);
}
FieldValue baseBeforeOffsets(const PageData& d) {
  return a6(d, 6) + a6(d, 32) + a6(d, 44);
}
FieldValue baseAfterOffsets(const PageData& d) {
  // Takes A6 42, subtracts the applied offsets and adds the reversed ones. For example, 5000 - 800
  // + 100 gives 4300 at position 1509.
  return a6(d, 42) - offsetsApplied(d) + offsetsReversed(d);
}
FieldValue taxBase(const PageData& d) {
  // Written out in full, this is baseBeforeOffsets plus A6 27 plus baseAfterOffsets. The field at
  // 1424 therefore equals the sum of the fields at 1475, 1492 and 1509.
  return a6(d, 42) + a6(d, 6) + a6(d, 32) + a6(d, 44) + a6(d, 27) - offsetsApplied(d) +
         offsetsReversed(d);
}
// These wrappers give the two Money sums the FieldValue signature that the other computed fields
// use.
FieldValue applied(const PageData& d) {
  return offsetsApplied(d);
}
FieldValue reversed(const PageData& d) {
  return offsetsReversed(d);
}

// Page 14: fields that only one regime fills; the others write a zero amount in their place.
bool regimeIs(const PageData& d, char regime) {
  // Matches only a regime code exactly one character long: "4" matches '4', but an empty or longer
  // code matches no regime.
  return d.ws().M_REGTRIBU.size() == 1 && d.ws().M_REGTRIBU[0] == regime;
}
// Each Regime and N pair is its own function, so it can be passed to computed(). For any other
// regime the field holds a default Money.
template <char Regime, int N>
FieldValue l1For(const PageData& d) {
  return regimeIs(d, Regime) ? d.field("L1", N) : Money();
}
FieldValue a6SevenCooperative(const PageData& d) {
  // A6 7 goes to position 272 for regime 4 and to position 149 for every other regime. The other
  // position gets a default Money, so the amount appears only once on the page.
  return regimeIs(d, '4') ? a6(d, 7) : Money();
}
FieldValue a6SevenOthers(const PageData& d) {
  return regimeIs(d, '4') ? Money() : a6(d, 7);
}
// The tax rate in hundredths; zeros for a regime-3 entity of transparency type 4.
FieldValue taxRate(const PageData& d) {
  // Fills the four-character hundredths field at position 183, the only field on page 14 that is
  // not 17 wide.
  if (regimeIs(d, '3') && d.ws().M_TIPOTRAN == "4") return Money();
  return d.field("L1", 9);
}

// clang-format off
constexpr FieldRow kRows12[] = {
    amount(13, dist(1)),
    amount(30, "A1", 4),
    amount(47, "A1", 24),
    amount(64, computed(correctedResult)),
    zeroAmounts(81, 2),
    {115, 1, Kind::Literal, literal("1")},
    amount(116, "A1", 5),
    amount(133, "A1", 25),
    amount(150, "A1", 6),
    amount(167, "A1", 26),
    amount(184, "A1", 7),
    amount(201, "A1", 27),
    zeroAmounts(218, 2),
    amount(252, "A1", 8),
    amount(269, "A1", 28),
    amount(286, "A1", 9),
    amount(303, "A1", 29),
    amount(320, "A1", 10),
    amount(337, "A1", 30),
    zeroAmounts(354, 1),
    amount(371, "A1", 11),
    amount(388, "A1", 31),
    amount(405, "A1", 12),
    amount(422, "A1", 32),
    amount(439, "A1", 13),
    amount(456, "A1", 33),
    amount(473, "A1", 14),
    amount(490, "A1", 34),
    amount(507, "A1", 15),
    amount(524, "A1", 35),
    amount(541, "A1", 16),
    amount(558, "A1", 36),
    amount(575, "A2", 4),
    amount(592, "A2", 24),
    zeroAmounts(609, 4),
    amount(677, "A2", 5),
    amount(694, "A2", 25),
    zeroAmounts(711, 6),
    amount(813, "A2", 6),
    amount(830, "A2", 26),
    amount(847, "A2", 7),
    amount(864, "A2", 27),
    amount(881, "A2", 8),
    amount(898, "A2", 28),
    amount(915, "A2", 9),
    amount(932, "A2", 29),
    amount(949, "A2", 30),
    zeroAmounts(966, 1),
    amount(983, "A2", 11),
    amount(1000, "A2", 12),
    amount(1017, "A2", 13),
    amount(1034, "A2", 14),
    amount(1051, "A2", 15),
    amount(1068, "A2", 35),
    amount(1085, "A2", 16),
    amount(1102, "A2", 17),
    amount(1119, "A2", 18),
    amount(1136, "A2", 38),
    zeroAmounts(1153, 4),
    amount(1221, "A3", 4),
    amount(1238, "A3", 24),
    zeroAmounts(1255, 2),
    amount(1289, "A3", 5),
    amount(1306, "A3", 25),
    amount(1323, "A3", 6),
    amount(1340, "A3", 26),
    zeroAmounts(1357, 1),
    amount(1374, "A3", 7),
    amount(1391, "A3", 27),
    amount(1408, "A3", 8),
    amount(1425, "A3", 28),
    amount(1442, "A3", 9),
    amount(1459, "A3", 29),
    amount(1476, "A3", 10),
    amount(1493, "A3", 30),
    amount(1510, "A3", 11),
    amount(1527, "A3", 12),
    amount(1544, "A3", 13),
    amount(1561, "A3", 33),
    amount(1578, "A3", 14),
    amount(1595, "A3", 34),
};
// clang-format on
static_assert(shell::contiguous(kRows12, kFirst, kLength12));

// clang-format off
constexpr FieldRow kRows13[] = {
    amount(13, "A3", 15),
    amount(30, "A3", 35),
    amount(47, "A3", 16),
    amount(64, "A3", 36),
    amount(81, "A3", 17),
    amount(98, "A3", 37),
    amount(115, "A3", 18),
    amount(132, "A3", 38),
    zeroAmounts(149, 2),
    amount(183, "A4", 4),
    amount(200, "A4", 24),
    amount(217, "A4", 5),
    amount(234, "A4", 6),
    amount(251, "A4", 26),
    amount(268, "A4", 7),
    amount(285, "A4", 27),
    amount(302, "A4", 8),
    amount(319, "A4", 28),
    amount(336, "A4", 9),
    amount(353, "A4", 29),
    amount(370, "A4", 10),
    amount(387, "A4", 30),
    zeroAmounts(404, 4),
    amount(472, "A4", 11),
    amount(489, "A4", 31),
    amount(506, "A6", 20),
    amount(523, "A6", 30),
    zeroAmounts(540, 2),
    amount(574, "A4", 12),
    amount(591, "A4", 32),
    amount(608, "A4", 13),
    amount(625, "A4", 33),
    amount(642, "A4", 14),
    amount(659, "A4", 34),
    amount(676, "A4", 15),
    amount(693, "A4", 35),
    amount(710, "A4", 16),
    amount(727, "A4", 36),
    amount(744, "A4", 17),
    amount(761, "A4", 37),
    amount(778, "A4", 18),
    amount(795, "A4", 38),
    amount(812, "A5", 24),
    zeroAmounts(829, 2),
    amount(863, "A5", 5),
    amount(880, "A5", 25),
    amount(897, "A5", 6),
    amount(914, "A5", 26),
    amount(931, "A6", 29),
    amount(948, "A6", 17),
    amount(965, "A6", 18),
    amount(982, "A5", 7),
    amount(999, "A5", 27),
    zeroAmounts(1016, 1),
    amount(1033, "A5", 8),
    amount(1050, "A5", 28),
    amount(1067, "A5", 9),
    amount(1084, "A5", 29),
    amount(1101, "A5", 10),
    amount(1118, "A5", 30),
    zeroAmounts(1135, 2),
    amount(1169, "A5", 11),
    amount(1186, "A5", 31),
    zeroAmounts(1203, 4),
    amount(1271, "A5", 12),
    amount(1288, "A5", 32),
    amount(1305, computed(totalIncreases)),
    amount(1322, computed(totalDecreases)),
    zeroAmounts(1339, 5),
    amount(1424, computed(taxBase)),
    zeroAmounts(1441, 2),
    amount(1475, computed(baseBeforeOffsets)),
    amount(1492, "A6", 27),
    amount(1509, computed(baseAfterOffsets)),
    amount(1526, computed(applied)),
    amount(1543, computed(reversed)),
};
// clang-format on
static_assert(shell::contiguous(kRows13, kFirst, kLength13));

// clang-format off
constexpr FieldRow kRows14[] = {
    amount(13, "A6", 42),
    amount(30, computed(l1For<'4', 4>)),
    amount(47, computed(l1For<'4', 5>)),
    amount(64, computed(l1For<'3', 6>)),
    amount(81, computed(l1For<'3', 7>)),
    amount(98, computed(l1For<'3', 15>)),
    zeroAmounts(115, 2),
    amount(149, computed(a6SevenOthers)),
    zeroAmounts(166, 1),
    {183, 4, Kind::Number100, computed(taxRate)},
    amount(187, computed(l1For<'4', 10>)),
    amount(204, computed(l1For<'4', 16>)),
    amount(221, computed(l1For<'4', 17>)),
    amount(238, computed(l1For<'4', 18>)),
    amount(255, computed(l1For<'4', 19>)),
    amount(272, computed(a6SevenCooperative)),
    zeroAmounts(289, 1),
    amount(306, computed(l1For<'4', 14>)),
    amount(323, computed(l1For<'4', 20>)),
    amount(340, computed(l1For<'4', 21>)),
    amount(357, computed(l1For<'4', 22>)),
    amount(374, "L1", 22),
    amount(391, "L1", 23),
    amount(408, "L2", 25),
    amount(425, "L2", 26),
    amount(442, "L2", 27),
    amount(459, "L2", 28),
    amount(476, "L2", 29),
    amount(493, "L2", 30),
    amount(510, "L2", 31),
    amount(527, "L2", 32),
    amount(544, "L2", 33),
    amount(561, "L2", 34),
    amount(578, "L2", 35),
    amount(595, "L2", 36),
    amount(612, "L2", 37),
    amount(629, "L2", 38),
    amount(646, "L2", 39),
    amount(663, "L4", 3),
    amount(680, "L4", 4),
    amount(697, "L4", 17),
    amount(714, "L4", 15),
    amount(731, "L4", 19),
    zeroAmounts(748, 1),
    amount(765, "L4", 16),
    amount(782, "L4", 20),
    amount(799, "L4", 11),
    amount(816, "L4", 18),
    zeroAmounts(833, 2),
    amount(867, "L4", 27),
};
// clang-format on
static_assert(shell::contiguous(kRows14, kFirst, kLength14));

// clang-format off
constexpr FieldRow kRows4B[] = {
    amount(13, "L7", 5),
    amount(30, "L7", 15),
    amount(47, "L7", 6),
    amount(64, "L7", 16),
    amount(81, "L7", 7),
    amount(98, "L7", 17),
    amount(115, "L7", 8),
    amount(132, "L7", 18),
    amount(149, "L7", 9),
    amount(166, "L7", 19),
    amount(183, "L7", 10),
    amount(200, "L7", 20),
    amount(217, "L7", 11),
    amount(234, "L7", 21),
    amount(251, "L7", 12),
    amount(268, "L7", 22),
    amount(285, "L5", 5),
    amount(302, "L5", 6),
    amount(319, "L5", 7),
    amount(336, "L5", 10),
    amount(353, "L5", 8),
    amount(370, "L5", 11),
    amount(387, "L5", 9),
    amount(404, "L5", 12),
    amount(421, "L5", 13),
    amount(438, "L5", 14),
    amount(455, "L5", 15),
    amount(472, "L5", 18),
    zeroAmounts(489, 2),
    amount(523, "L5", 16),
    amount(540, "L5", 19),
    amount(557, "L5", 17),
    amount(574, "L5", 20),
    zeroAmounts(591, 6),
    amount(693, "L5", 21),
    amount(710, "L5", 22),
    zeroAmounts(727, 6),
    amount(829, "L5", 25),
    amount(846, "L5", 26),
};
// clang-format on
static_assert(shell::contiguous(kRows4B, kFirst, kLength4B));

}  // namespace

// Each table pairs its rows with the same start and length that the static_assert above checks
// through shell::contiguous. Changing a length or adding a row must keep the two in step.
const shell::PageTable kPage12{kRows12, kFirst, kLength12};
const shell::PageTable kPage13{kRows13, kFirst, kLength13};
const shell::PageTable kPage14{kRows14, kFirst, kLength14};
const shell::PageTable kPage4B{kRows4B, kFirst, kLength4B};

}  // namespace mx::taxoutput
