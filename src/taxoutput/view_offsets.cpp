// Pages 15, 16 and 17 of the view: the offset of negative tax bases and the deductions carried
// forward and generated in the year, from the sections D1 to D8, A6 and L4 and the
// distribution of the result. A block whose section record is missing is passed over.
#include <string>
#include <vector>

#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"
#include "taxoutput/view_rows.h"

namespace mx::taxoutput {
namespace {
using platform::Money;
using shell::FormSlice;
using shell::line;
using shell::PageRow;
using shell::pause;
using shell::ReportValue;
using shell::skipped;
using view::amounts;
using view::fieldList;
using view::Numbers;
using view::put;
using view::Split;

// Running sums of the columns of a block.
struct Sums {
  Money a, b, c, d;
};

// A rate stored as an amount (25.00 for 25 %), as text of 5 characters; blank unless above 0.
ReportValue rate(Money stored) {
  if (stored <= Money{}) return std::string();
  return view::decimalText(stored.decimal(), 2, 5);
}

// A carried-forward row of the D7 and D8 lists: its origin amount, its rate, the amount
// pending at the start and the split of it.
PageRow carriedRow(Money origin, ReportValue rateText, Money pending, Split split) {
  return line({put(18, origin, FormSlice{1, 17}), put(32, std::move(rateText)), put(38, pending),
               put(52, split.applied), put(66, split.pending)});
}
PageRow carriedSums(const Sums& s) {
  return amounts({{18, s.a}, {38, s.b}, {52, s.c}, {66, s.d}});
}

// The D7 or D8 rows from..to (origin at field r + 2, rate at r + rateShift, pending amount at
// r + pendingShift) set against a limit; their sums added to `sums`.
void carriedRows(std::vector<PageRow>& rows, const Numbers& rec, int from, int to, int rateShift,
                 int pendingShift, Money limit, Sums& sums) {
  const std::vector<Money> pending = fieldList(rec, from + pendingShift, to + pendingShift);
  const std::vector<Split> splits = view::limitSplit(limit, pending, NonPositiveRows::Split);
  for (int r = from; r <= to; ++r) {
    const auto i = static_cast<std::size_t>(r - from);
    rows.push_back(carriedRow(rec(r + 2), rate(rec(r + rateShift)), pending[i], splits[i]));
    sums.a += rec(r + 2);
    sums.b += pending[i];
    sums.c += splits[i].applied;
    sums.d += splits[i].pending;
  }
}

std::vector<PageRow> page15Rows() {
  const Numbers d5 = view::numbers("D5"), d7 = view::numbers("D7"), d8 = view::numbers("D8");
  const Numbers a6 = view::numbers("A6");
  std::vector<PageRow> r = {line()};

  // Negative tax bases of earlier periods against the year's offset; a cooperative has its own
  // list on page 22.
  if (d5.exists && store::workingSet().M_REGTRIBU != "4") {
    const std::vector<Money> bases = fieldList(d5, 3, 25);
    const std::vector<Split> splits = view::limitSplit(a6(27), bases, NonPositiveRows::Split);
    Sums s;
    for (std::size_t i = 0; i < bases.size(); ++i) {
      r.push_back(amounts({{40, bases[i]}, {53, splits[i].applied}, {66, splits[i].pending}}));
      s.a += bases[i];
      s.b += splits[i].applied;
      s.c += splits[i].pending;
      if (i == 10) r.push_back(pause());
    }
    r.push_back(amounts({{40, s.a}, {53, s.b}, {66, s.c}}));
    const ReportValue negativeBase =
        a6(42).negative() ? ReportValue{-a6(42)} : view::zeroShown(Money{});
    r.push_back(line({put(40, negativeBase), put(66, negativeBase)}));
    r.push_back(pause());
  } else {
    r.push_back(skipped(25));
  }

  if (d7.exists) {
    r.insert(r.end(), {line(), line(), line()});
    Sums first;
    carriedRows(r, d7, 1, 7, 24, 13, d7(41), first);
    r.push_back(carriedSums(first));
    r.push_back(line({put(32, rate(d7(32)))}));
    Sums second;
    carriedRows(r, d7, 40, 43, 12, 7, d7(57), second);
    r.push_back(carriedSums(second));
    r.push_back(line({put(32, rate(d7(56)))}));
    const Split last = view::limitSplit(d7(58), {d7(46)}, NonPositiveRows::Split).front();
    r.push_back(
        line({put(18, d7(46), FormSlice{1, 17}), put(52, last.applied), put(66, last.pending)}));
    r.push_back(pause());
  } else {
    r.push_back(skipped(19));
  }

  if (d8.exists) {
    r.insert(r.end(), {line(), line()});
    Sums first;
    carriedRows(r, d8, 1, 8, 28, 16, d8(41), first);
    r.push_back(carriedSums(first));
    r.push_back(pause());
    Sums second;
    carriedRows(r, d8, 9, 12, 28, 16, d8(42), second);
    r.push_back(carriedSums(second));
    r.push_back(line());
    const std::vector<Money> last = fieldList(d8, 15, 16);
    const std::vector<Split> splits = view::limitSplit(d8(43), last, NonPositiveRows::Split);
    Sums s;
    for (std::size_t i = 0; i < last.size(); ++i) {
      r.push_back(line({put(18, last[i], FormSlice{1, 17}), put(52, splits[i].applied),
                        put(66, splits[i].pending)}));
      s.a += last[i];
      s.c += splits[i].applied;
      s.d += splits[i].pending;
    }
    r.push_back(amounts({{18, s.a}, {52, s.c}, {66, s.d}}));
    r.push_back(pause());
  } else {
    r.push_back(skipped(20));
  }
  return r;
}

// Rows of amounts with their split at 40, 53 and 66; the sums added to `sums`.
void splitRows(std::vector<PageRow>& rows, const std::vector<Money>& list,
               const std::vector<Split>& splits, Sums& sums) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    rows.push_back(amounts({{40, list[i]}, {53, splits[i].applied}, {66, splits[i].pending}}));
    sums.a += list[i];
    sums.b += splits[i].applied;
    sums.c += splits[i].pending;
  }
}
// A line of an amount, the part of it used and the difference.
PageRow differenceRow(Money whole, Money used, Sums& sums) {
  sums.a += whole;
  sums.b += used;
  sums.c += whole - used;
  return amounts({{40, whole}, {53, used}, {66, whole - used}});
}
PageRow sumsRow(const Sums& s) {
  return amounts({{40, s.a}, {53, s.b}, {66, s.c}});
}

std::vector<PageRow> page16Rows() {
  const Numbers d3 = view::numbers("D3"), d1 = view::numbers("D1"), d4 = view::numbers("D4");
  std::vector<PageRow> r;

  if (d3.exists) {
    r.push_back(line());
    Sums s;
    for (int f = 16; f <= 29; ++f) r.push_back(differenceRow(d3(f), d3(f + 30), s));
    r.push_back(sumsRow(s));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(17));
  }

  if (d1.exists) {
    r.push_back(line());
    Money applied;
    const std::vector<Money> list = fieldList(d1, 4, 10);
    std::vector<Split> splits = view::capSplit(d1(38), applied, list);
    splits.front().pending = Money{};  // the first row leaves nothing pending
    Sums s;
    splitRows(r, list, splits, s);
    r.push_back(sumsRow(s));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(10));
  }

  if (d4.exists) {
    r.push_back(line());
    Sums s;
    for (int n = 1; n <= 6; ++n) r.push_back(differenceRow(d4(n + 2), d4(n + 26), s));
    r.push_back(differenceRow(d4(9), d4(33), s));
    r.push_back(pause());
    Money applied;
    const std::vector<Money> list = fieldList(d4, 10, 24);
    splitRows(r, list, view::capSplit(d4(34), applied, list), s);
    r.push_back(sumsRow(s));
    r.push_back(shell::outputState().printerMode ? line() : shell::hidden());
    r.push_back(pause());
  } else {
    r.push_back(skipped(25));
  }
  return r;
}

// Lines of a whole amount, the part used and what is left when the part is smaller.
PageRow leftRow(Money whole, Money used, Sums& sums) {
  const Money left = used < whole ? whole - used : Money{};
  sums.a += whole;
  sums.b += used;
  sums.c += left;
  return amounts({{40, whole}, {53, used}, {66, left}});
}

// Lines with no value, with a pause after the given counts.
void emptyLines(std::vector<PageRow>& rows, int count, std::initializer_list<int> pausesAfter) {
  for (int n = 1; n <= count; ++n) {
    rows.push_back(line());
    for (int p : pausesAfter)
      if (p == n) rows.push_back(pause());
  }
}

// The blocks of page 17 that stand for data write as many lines whether the data is there or
// not, so that the form lines after them keep their values.
std::vector<PageRow> page17Rows() {
  const Numbers d1 = view::numbers("D1"), d2 = view::numbers("D2"), d3 = view::numbers("D3");
  const Numbers l4 = view::numbers("L4"), a6 = view::numbers("A6");
  const store::WorkingSet& ws = store::workingSet();
  std::vector<PageRow> r;
  Money applied;
  Sums total;

  // Deductions of the first group carried forward.
  if (d1.exists) {
    r.push_back(line());
    const std::vector<Money> list = fieldList(d1, 11, 36);
    const std::vector<Split> splits = view::capSplit(d1(39), applied, list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      splitRows(r, {list[i]}, {splits[i]}, total);
      if (i == 13) r.push_back(pause());
    }
  } else if (d2.exists) {
    emptyLines(r, 27, {15});  // paged as the block with its data
  } else {
    r.push_back(skipped(27));
  }
  if (d1.exists || d2.exists) r.push_back(pause());

  // Deductions of the year, continuing the applied total.
  if (d2.exists) {
    const std::vector<Money> list = fieldList(d2, 3, 53);
    const std::vector<Split> splits = view::capSplit(d2(54), applied, list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      splitRows(r, {list[i]}, {splits[i]}, total);
      if (i == 13 || i == 25 || i == 36) r.push_back(pause());
    }
  } else if (d1.exists) {
    emptyLines(r, 51, {12, 24, 36});
  } else {
    r.push_back(skipped(51));
  }

  if (d1.exists || d2.exists) {
    r.push_back(sumsRow(total));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(2));
  }

  // Deductions under the limit of the tax due.
  if (d2.exists) {
    r.insert(r.end(), {line(), line()});
    Money capped;
    const std::vector<Money> list = fieldList(d2, 65, 72);
    const std::vector<Split> splits = view::capSplit(l4(18), capped, list);
    Sums s;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Money year = d2(56 + static_cast<int>(i));
      r.push_back(
          amounts({{27, year}, {40, list[i]}, {53, splits[i].applied}, {66, splits[i].pending}}));
      s.d += year;
      s.a += list[i];
      s.b += splits[i].applied;
      s.c += splits[i].pending;
    }
    r.push_back(amounts({{27, s.d}, {40, s.a}, {53, s.b}, {66, s.c}}));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(12));
  }

  if (d3.exists) {
    r.push_back(line());
    r.push_back(amounts({{40, d3(3)}, {53, d3(33)}}));
    Sums s;
    for (int f = 4; f <= 14; ++f) r.push_back(differenceRow(d3(f), d3(f + 30), s));
    r.push_back(amounts({{40, d3.sum(3, 14)}, {53, d3.sum(33, 44)}, {66, s.c}}));
    r.push_back(amounts({{40, d3(15)}}));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(16));
  }

  if (ws.M_REGDEDU[5] == "+") {
    r.insert(r.end(), {line(), line()});
    Sums s;
    r.push_back(leftRow(a6(5), a6(6), s));
    r.push_back(leftRow(a6(31), a6(32), s));
    r.push_back(leftRow(a6(43), a6(44), s));
    r.push_back(sumsRow(s));
    r.push_back(line());
    r.push_back(amounts({{40, ws.A_DIST1[3]}}));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(9));
  }

  r.push_back(line());
  Sums s;
  r.push_back(leftRow(a6(9), a6(11), s));
  r.push_back(leftRow(a6(33), a6(35), s));
  r.push_back(leftRow(a6(45), a6(47), s));
  r.push_back(amounts({{40, a6(52)}, {66, a6(52)}}));
  r.push_back(amounts({{40, s.a + a6(52)}, {53, s.b}, {66, s.c + a6(52)}}));
  r.push_back(line());
  const Money before = ws.A_DIST2[4], now = ws.A_DIST1[4];
  r.push_back(amounts({{40, before}, {53, before}}));
  r.push_back(amounts({{40, now}, {53, now}}));
  r.push_back(amounts({{40, before + now}, {53, before + now}}));
  r.push_back(line());
  r.push_back(pause());
  return r;
}

}  // namespace

bool VISSO15() {
  shell::loadFormText(store::areas(), "15");
  return shell::runPage(page15Rows());
}

bool VISSO16() {
  shell::loadFormText(store::areas(), "16");
  return shell::runPage(page16Rows());
}

bool VISSO17() {
  shell::loadFormText(store::areas(), "17");
  return shell::runPage(page17Rows());
}

}  // namespace mx::taxoutput
