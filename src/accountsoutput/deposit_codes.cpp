/*
 * This file writes the deposit figures as coded lines. Each table pairs a code with one or two
 * runs of elements of a working array, and writeSums adds the runs and hands the total to
 * F_XMLCOD. XMLDISTR, XMLBALAN and XMLRESUL each write their tables over the current-year arrays
 * and then over the previous-year ones, whose codes go through previousYearCode. A zero total
 * gives an empty value, which F_XMLCOD drops, so only nonzero amounts reach the file.
 */
#include "accountsoutput/deposit_codes.h"

#include <span>

#include "accountsoutput/deposit_lines.h"

namespace mx::accountsoutput {
namespace {

// Elements `from` to `to` of a working array (1-based, inclusive).
struct Elements {
  // The defaults from 0 and to -1 form an empty run, which sumOf turns into zero without calling
  // sumSlots.
  int from = 0;
  int to = -1;  // an empty run adds nothing
};

// A coded value: the sum of one or two runs of elements of an array.
struct CodedSum {
  int code;
  Elements first;
  // Most codes need one run. Only 91008 uses a second, which adds elements 6 and 7 to elements 9
  // and 10.
  Elements second = {};
};

// For example, 91004 is elements 1 to 3 together and 91012 is elements 4 to 12.
constexpr CodedSum kDistribution[] = {
    {91000, {1, 1}},   {91001, {2, 2}},          {91003, {3, 3}}, {91004, {1, 3}},
    {91007, {4, 5}},   {91008, {6, 7}, {9, 10}}, {91009, {8, 8}}, {91010, {12, 12}},
    {91011, {11, 11}}, {91012, {4, 12}},
};
// This code is written on its own by XMLDISTR from the figures passed in, not from a working
// array.
constexpr int kNotesCode = 94705;

// The ranges match the asset rows of the balance page. For example, 11000 is elements 1 to 10, and
// 10000 is the total of 1 to 21.
constexpr CodedSum kAssets[] = {
    {11000, {1, 10}},  {11100, {1, 2}},   {11200, {3, 3}},   {11300, {4, 4}},   {11400, {5, 6}},
    {11500, {7, 8}},   {11600, {9, 9}},   {11700, {10, 10}}, {12000, {11, 21}}, {12200, {11, 11}},
    {12300, {12, 15}}, {12380, {12, 13}}, {12381, {12, 12}}, {12382, {13, 13}}, {12370, {14, 14}},
    {12390, {15, 15}}, {12400, {16, 17}}, {12500, {18, 19}}, {12600, {20, 20}}, {12700, {21, 21}},
    {10000, {1, 21}},
};

constexpr CodedSum kEquityAndLiabilities[] = {
    {20000, {1, 13}},  {21000, {1, 11}},  {21100, {1, 2}},   {21110, {1, 1}},   {21120, {2, 2}},
    {21200, {3, 3}},   {21300, {4, 6}},   {21350, {4, 4}},   {21360, {5, 6}},   {21400, {7, 7}},
    {21500, {8, 8}},   {21600, {9, 9}},   {21700, {10, 10}}, {21800, {11, 11}}, {22000, {12, 12}},
    {23000, {13, 13}}, {31000, {14, 22}}, {31100, {14, 14}}, {31200, {15, 17}}, {31220, {15, 15}},
    {31230, {16, 16}}, {31290, {17, 17}}, {31300, {18, 18}}, {31400, {19, 19}}, {31500, {20, 20}},
    {31600, {21, 21}}, {31700, {22, 22}}, {32000, {23, 32}}, {32200, {23, 23}}, {32300, {24, 26}},
    {32320, {24, 24}}, {32330, {25, 25}}, {32390, {26, 26}}, {32400, {27, 27}}, {32500, {28, 30}},
    {32580, {28, 29}}, {32581, {28, 28}}, {32582, {29, 29}}, {32590, {30, 30}}, {32600, {31, 31}},
    {32700, {32, 32}}, {30000, {1, 32}},
};

// The left column of the account, then the right one.
constexpr CodedSum kProfitAndLoss[] = {
    {40100, {1, 1}},   {40200, {2, 2}},   {40300, {3, 3}},   {40400, {4, 9}},   {40500, {10, 12}},
    {40600, {13, 19}}, {40700, {20, 20}}, {40800, {21, 21}}, {40900, {22, 22}}, {41000, {23, 23}},
    {41100, {24, 27}}, {41300, {28, 28}}, {49100, {1, 28}},  {41400, {29, 33}}, {41430, {33, 33}},

    {41490, {29, 32}}, {41500, {34, 36}}, {41600, {37, 37}}, {41700, {38, 38}}, {41800, {39, 46}},
    {42100, {47, 49}}, {42110, {47, 47}}, {42120, {48, 48}}, {42130, {49, 49}}, {49200, {29, 49}},
    {49300, {1, 49}},  {41900, {50, 50}}, {49500, {1, 50}},
};

// An empty run gives a zero amount; otherwise sumSlots adds elements `from` to `to` of `values`.
platform::Money sumOf(std::span<const platform::Money> values, Elements run) {
  return run.to < run.from ? platform::Money() : store::sumSlots(values, run.from, run.to);
}

// Each coded sum of the table over `values`, under its code (previous year: followed by 9).
void writeSums(std::string& out, std::span<const CodedSum> table,
               std::span<const platform::Money> values, bool previousYear) {
  for (const CodedSum& row : table) {
    // For 91008 over A_DIST1, the value is elements 6, 7, 9 and 10 together. If that sum is zero,
    // no line is written.
    const platform::Money value = sumOf(values, row.first) + sumOf(values, row.second);
    F_XMLCOD(out, previousYear ? previousYearCode(row.code) : row.code, amountValue(value));
  }
}

}  // namespace

void XMLDISTR(std::string& out, const store::WorkingSet& ws, platform::Money notesCurrent,
              platform::Money notesPrevious) {
  // The current year's lines come first, then the previous year's, and then the two notes figures
  // in the same order.
  writeSums(out, kDistribution, ws.A_DIST1, false);
  writeSums(out, kDistribution, ws.A_DIST2, true);
  F_XMLCOD(out, kNotesCode, amountValue(notesCurrent));
  F_XMLCOD(out, previousYearCode(kNotesCode), amountValue(notesPrevious));
}

void XMLBALAN(std::string& out, const store::WorkingSet& ws) {
  writeSums(out, kAssets, ws.A_ACTI1, false);
  writeSums(out, kEquityAndLiabilities, ws.A_PASI1, false);
  // Every current-year line (A_ACTI1, then A_PASI1) comes before any previous-year line (A_ACTI2,
  // then A_PASI2).
  writeSums(out, kAssets, ws.A_ACTI2, true);
  writeSums(out, kEquityAndLiabilities, ws.A_PASI2, true);
}

void XMLRESUL(std::string& out, const store::WorkingSet& ws) {
  writeSums(out, kProfitAndLoss, ws.A_RESU1, false);
  writeSums(out, kProfitAndLoss, ws.A_RESU2, true);
}

}  // namespace mx::accountsoutput
