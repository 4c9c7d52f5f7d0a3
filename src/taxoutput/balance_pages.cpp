// Pages 3 to 8 of the submission file: assets, equity and liabilities, profit and loss, from the
// current year's working arrays. Boxes the program always leaves empty are zero amounts.
#include "taxoutput/submission_pages.h"

namespace mx::taxoutput {

namespace {

using shell::acti;
using shell::FieldRow;
using shell::Kind;
using shell::pasi;
using shell::resu;
using shell::Source;
using shell::WorkArray;
using shell::workSum;

// First position of every page table below; the same value is passed to each page's compile-time
// check and to its PageTable.
constexpr int kFirst = 13;

// An amount box is 17 positions wide, so the rows advance by 17: 13, 30, 47 and so on.
constexpr FieldRow amount(int position, Source source) {
  return {position, 17, Kind::Amount, source};
}
// Empty boxes are folded into one row 17 * count wide: zeroAmounts(47, 3) spans 51 positions, so
// page 3's next box starts at 98.
constexpr FieldRow zeroAmounts(int position, int count) {
  return {position, 17 * count, Kind::Zeros};
}
// Subtotals of the assets array; page 3 opens with actiSum(1, 10), and page 4 closes with
// actiSum(1, 21).
constexpr Source actiSum(int from, int to) {
  return workSum(WorkArray::Acti, from, to);
}
// Subtotals of the equity and liabilities array; page 5 opens with pasiSum(1, 13), and page 6
// closes with pasiSum(1, 32).
constexpr Source pasiSum(int from, int to) {
  return workSum(WorkArray::Pasi, from, to);
}
// Subtotals of the profit and loss array; page 7 closes with resuSum(1, 28).
constexpr Source resuSum(int from, int to) {
  return workSum(WorkArray::Resu, from, to);
}

// clang-format off
constexpr FieldRow kRows3[] = {
    amount(13, actiSum(1, 10)),
    amount(30, actiSum(1, 2)),
    zeroAmounts(47, 3),
    amount(98, acti(1)),
    zeroAmounts(115, 4),
    amount(183, acti(2)),
    amount(200, acti(3)),
    zeroAmounts(217, 3),
    amount(268, acti(4)),
    zeroAmounts(285, 2),
    amount(319, actiSum(5, 6)),
    amount(336, acti(5)),
    zeroAmounts(353, 5),
    amount(438, acti(6)),
    amount(455, actiSum(7, 8)),
    amount(472, acti(7)),
    zeroAmounts(489, 5),
    amount(574, acti(8)),
    amount(591, acti(9)),
    amount(608, acti(10)),
    amount(625, actiSum(11, 21)),
    zeroAmounts(642, 1),
    amount(659, acti(11)),
    zeroAmounts(676, 11),
};
// clang-format on
static_assert(shell::contiguous(kRows3, kFirst, 850));

// clang-format off
constexpr FieldRow kRows4[] = {
    amount(13, actiSum(12, 15)),
    amount(30, actiSum(12, 13)),
    amount(47, acti(12)),
    amount(64, acti(13)),
    zeroAmounts(81, 5),
    amount(166, acti(14)),
    amount(183, acti(15)),
    amount(200, actiSum(16, 17)),
    amount(217, acti(16)),
    zeroAmounts(234, 5),
    amount(319, acti(17)),
    amount(336, actiSum(18, 19)),
    amount(353, acti(18)),
    zeroAmounts(370, 5),
    amount(455, acti(19)),
    amount(472, acti(20)),
    amount(489, acti(21)),
    zeroAmounts(506, 2),
    amount(540, actiSum(1, 21)),
};
// clang-format on
static_assert(shell::contiguous(kRows4, kFirst, 544));

// clang-format off
constexpr FieldRow kRows5[] = {
    amount(13, pasiSum(1, 13)),
    amount(30, pasiSum(1, 11)),
    amount(47, pasiSum(1, 2)),
    amount(64, pasi(1)),
    amount(81, pasi(2)),
    amount(98, pasi(3)),
    amount(115, pasiSum(4, 6)),
    zeroAmounts(132, 1),
    amount(149, pasi(6)),
    zeroAmounts(166, 1),
    amount(183, pasi(4)),
    amount(200, pasi(5)),
    amount(217, pasi(7)),
    amount(234, pasi(8)),
    zeroAmounts(251, 2),
    amount(285, pasi(9)),
    amount(302, pasi(10)),
    amount(319, pasi(11)),
    zeroAmounts(336, 7),
    amount(455, pasi(12)),
    amount(472, pasi(13)),
    amount(489, pasiSum(14, 22)),
    amount(506, pasi(14)),
    zeroAmounts(523, 4),
    amount(591, pasiSum(15, 17)),
    zeroAmounts(608, 1),
    amount(625, pasi(15)),
    amount(642, pasi(16)),
    zeroAmounts(659, 2),
    amount(693, pasi(17)),
    amount(710, pasi(18)),
    amount(727, pasi(19)),
    amount(744, pasi(20)),
    amount(761, pasi(21)),
    amount(778, pasi(22)),
};
// clang-format on
static_assert(shell::contiguous(kRows5, kFirst, 782));

// clang-format off
constexpr FieldRow kRows6[] = {
    amount(13, pasiSum(23, 32)),
    zeroAmounts(30, 1),
    amount(47, pasi(23)),
    zeroAmounts(64, 2),
    amount(98, pasiSum(24, 26)),
    zeroAmounts(115, 1),
    amount(132, pasi(24)),
    amount(149, pasi(25)),
    zeroAmounts(166, 2),
    amount(200, pasi(26)),
    amount(217, pasi(27)),
    amount(234, pasiSum(28, 30)),
    amount(251, pasiSum(28, 29)),
    amount(268, pasi(28)),
    amount(285, pasi(29)),
    zeroAmounts(302, 6),
    amount(404, pasi(30)),
    amount(421, pasi(31)),
    amount(438, pasi(32)),
    amount(455, pasiSum(1, 32)),
};
// clang-format on
static_assert(shell::contiguous(kRows6, kFirst, 459));

// clang-format off
constexpr FieldRow kRows7[] = {
    amount(13, resu(1)),
    zeroAmounts(30, 7),
    amount(149, resu(2)),
    amount(166, resu(3)),
    amount(183, resuSum(4, 9)),
    amount(200, resuSum(4, 5)),
    amount(217, resu(4)),
    amount(234, resu(5)),
    amount(251, resuSum(6, 7)),
    amount(268, resu(6)),
    amount(285, resu(7)),
    amount(302, resu(8)),
    amount(319, resu(9)),
    amount(336, resuSum(10, 12)),
    amount(353, resuSum(10, 11)),
    amount(370, resu(10)),
    amount(387, resu(11)),
    amount(404, resu(12)),
    amount(421, resuSum(13, 19)),
    amount(438, resu(13)),
    amount(455, resu(14)),
    amount(472, resu(15)),
    amount(489, resu(16)),
    amount(506, resu(17)),
    amount(523, resu(18)),
    amount(540, resu(19)),
    amount(557, resu(20)),
    zeroAmounts(574, 5),
    amount(659, resu(21)),
    amount(676, resu(22)),
    amount(693, resu(23)),
    amount(710, resuSum(24, 27)),
    amount(727, resuSum(24, 25)),
    amount(744, resu(24)),
    amount(761, resu(25)),
    amount(778, resuSum(26, 27)),
    amount(795, resu(26)),
    amount(812, resu(27)),
    zeroAmounts(829, 2),
    amount(863, resu(28)),
    amount(880, resuSum(1, 28)),
};
// clang-format on
static_assert(shell::contiguous(kRows7, kFirst, 884));

// clang-format off
constexpr FieldRow kRows8[] = {
    amount(13, resuSum(29, 33)),
    amount(30, resuSum(29, 30)),
    amount(47, resu(29)),
    amount(64, resu(30)),
    amount(81, resuSum(31, 32)),
    amount(98, resu(31)),
    amount(115, resu(32)),
    amount(132, resu(33)),
    amount(149, resuSum(34, 36)),
    amount(166, resu(34)),
    amount(183, resu(35)),
    amount(200, resu(36)),
    amount(217, resu(37)),
    zeroAmounts(234, 2),
    amount(268, resu(38)),
    amount(285, resuSum(39, 46)),
    amount(302, resuSum(39, 42)),
    amount(319, resu(39)),
    amount(336, resu(40)),
    amount(353, resu(41)),
    amount(370, resu(42)),
    amount(387, resuSum(43, 46)),
    amount(404, resu(43)),
    amount(421, resu(44)),
    amount(438, resu(45)),
    amount(455, resu(46)),
    amount(472, resuSum(47, 49)),
    amount(489, resu(47)),
    amount(506, resu(48)),
    amount(523, resu(49)),
    amount(540, resuSum(29, 49)),
    amount(557, resuSum(1, 49)),
    amount(574, resu(50)),
    amount(591, resuSum(1, 50)),
    zeroAmounts(608, 1),
    amount(625, resuSum(1, 50)),
};
// clang-format on
static_assert(shell::contiguous(kRows8, kFirst, 629));

}  // namespace

// Assets, elements 1 to 11. The box of each subtotal comes before its elements: actiSum(1, 2) at
// 30 stands ahead of element 1 at 98 and element 2 at 183. actiSum(11, 21) at 625 covers elements
// that continue on page 4.
const shell::PageTable kPage3{kRows3, kFirst, 850};
// Assets, elements 12 to 21, ending with the total of all asset elements at 540 after two empty
// boxes.
const shell::PageTable kPage4{kRows4, kFirst, 544};
// Equity and liabilities, elements 1 to 22. Boxes follow the form rather than the element order:
// pasiSum(4, 6) is at 115, element 6 at 149, and elements 4 and 5 at 183 and 200.
const shell::PageTable kPage5{kRows5, kFirst, 782};
// Equity and liabilities, elements 23 to 32, ending with the sum of all 32 elements at 455.
const shell::PageTable kPage6{kRows6, kFirst, 459};
// Profit and loss, elements 1 to 28, ending with element 28 at 863 and resuSum(1, 28) at 880.
const shell::PageTable kPage7{kRows7, kFirst, 884};
// Profit and loss, elements 29 to 50. It has resuSum(29, 49) at 540, resuSum(1, 49) at 557 and
// element 50 at 574. resuSum(1, 50) appears at 591 and again, after one empty box, at 625.
const shell::PageTable kPage8{kRows8, kFirst, 629};

}  // namespace mx::taxoutput
