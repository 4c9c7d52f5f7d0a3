// Pages 22 (reserves and cooperatives), 24 (economic interest groupings and joint ventures,
// with the imputation to their members) and 26 (joint taxation with the foral territories) of
// the view, from the sections D5, D6, CO, L1, A1, T1, T2, L2, L4, L5, L6 and TR.
#include <array>
#include <string>
#include <vector>

#include "shell/joint_taxation.h"
#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"
#include "taxoutput/view_rows.h"

namespace mx::taxoutput {
namespace {
using platform::Decimal;
using platform::Money;
using shell::FormSlice;
using shell::line;
using shell::PageRow;
using shell::pause;
using shell::ReportValue;
using shell::skipped;
using view::amounts;
using view::Numbers;
using view::put;

bool cooperative() {
  return store::workingSet().M_REGTRIBU == "4";
}

// The cooperative block writes as many lines with its data as it passes over without it, so
// that the negative bases after it keep their form lines.
constexpr int kCooperativeLines = 15;

std::vector<PageRow> page22Rows() {
  const Numbers d6 = view::numbers("D6"), co = view::numbers("CO");
  const Numbers d5 = view::numbers("D5"), l1 = view::numbers("L1");
  std::vector<PageRow> r;

  // Reserves: the amount, the two uses of it and what is left.
  if (d6.exists) {
    r.insert(r.end(), {line(), line(), line()});
    for (int n = 15; n <= 19; ++n) {
      std::vector<shell::PageValue> values = {put(15, d6(n + 2), FormSlice{1, 14}),
                                              put(28, d6(n + 7), FormSlice{29, 6}),
                                              put(43, d6(n + 12), FormSlice{29, 6})};
      if (n > 15) values.push_back(put(66, d6(n + 2) - d6(n + 7) - d6(n + 12), FormSlice{57, 9}));
      r.push_back(line(std::move(values)));
    }
    r.push_back(line({put(28, d6(32), FormSlice{1, 14}), put(43, d6(33))}));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(10));
  }

  if (cooperative()) {
    r.insert(r.end(), {line(), line()});
    for (int n = 1; n <= 3; ++n) r.push_back(amounts({{53, co(n + 2)}, {66, co(n + 6)}}));
    r.push_back(amounts({{53, co(30)}, {66, co(31)}}));
    r.push_back(amounts({{66, co(10)}}));
    for (int n = 9; n <= 14; ++n) r.push_back(amounts({{53, co(n + 2)}, {66, co(n + 8)}}));
    r.push_back(amounts({{53, co(23)}, {66, co(24)}}));
    r.push_back(line());
    r.push_back(pause());
  } else {
    r.push_back(skipped(kCooperativeLines));
  }

  // A cooperative's negative amounts against its own offset; an amount of 0 or less is not set
  // against it. The 22 lines take two screens.
  if (cooperative() && d5.exists) {
    const std::vector<Money> bases = view::fieldList(d5, 3, 22);
    const std::vector<view::Split> splits =
        view::limitSplit(l1(14), bases, NonPositiveRows::LeaveLimit);
    Money total, applied, pending;
    for (std::size_t i = 0; i < bases.size(); ++i) {
      if (bases[i] <= Money{}) {
        r.push_back(line());
      } else {
        r.push_back(amounts({{40, bases[i]}, {53, splits[i].applied}, {66, splits[i].pending}}));
        total += bases[i];
        applied += splits[i].applied;
        pending += splits[i].pending;
      }
      if (i == 9) r.push_back(pause());
    }
    r.push_back(amounts({{40, total}, {53, applied}, {66, pending}}));
    r.push_back(amounts({{40, l1(22)}, {66, l1(22)}}));
    r.push_back(pause());
  } else {
    r.push_back(skipped(22));
  }
  return r;
}

// Characters from..to (1-based) of a record; blanks past its end.
std::string chars(const std::string& record, std::size_t from, std::size_t to) {
  if (record.size() < from) return "";
  return record.substr(from - 1, to - from + 1);
}

// The members' lines of page 24: each member's share of the imputable base by its
// coefficient, then the unidentified members' rest when the coefficients fall short of 100.
std::vector<PageRow> memberRows(Money base, bool european) {
  constexpr std::size_t kLines = 13;
  const std::vector<std::string> members = view::texts("T1");
  std::vector<PageRow> r;
  Decimal coefficients;
  Money imputed;
  for (std::size_t i = 0; i < members.size() && i < kLines; ++i) {
    const std::string& m = members[i];
    const std::string coefficientText = chars(m, 52, 59);
    const Decimal coefficient =
        Decimal::parse(coefficientText).value_or(Decimal::leading(coefficientText)).rounded(4);
    const Money share = base.percent(coefficient);
    coefficients += coefficient;
    imputed += share;
    r.push_back(
        line({put(1, chars(m, 1, 10)), put(13, chars(m, 62, 62)), put(17, chars(m, 60, 60)),
              put(21, european ? chars(m, 61, 61) : std::string()), put(24, chars(m, 11, 39)),
              put(55, chars(m, 40, 41)), put(57, share), put(71, chars(m, 52, 59))}));
  }
  if (coefficients < Decimal(100) && r.size() < kLines)
    r.push_back(line({put(24, std::string("SOCIOS NO IDENTIFICADOS")), put(57, base - imputed),
                      put(71, view::decimalText(Decimal(100) - coefficients, 4, 8))}));
  while (r.size() < kLines) r.push_back(line());
  return r;
}

std::vector<PageRow> page24Rows() {
  const store::WorkingSet& ws = store::workingSet();
  const Numbers a1 = view::numbers("A1"), l1 = view::numbers("L1"), t2 = view::numbers("T2");
  const Numbers l2 = view::numbers("L2"), l4 = view::numbers("L4"), l5 = view::numbers("L5");
  const bool european = ws.M_TIPOTRAN == "4";
  // The imputable base: a loss is imputed only by the groupings whose type allows it.
  Money base = l1(3);
  if (base.negative() && ws.M_TIPOTRAN != "3" && !european) base = Money{};

  std::vector<PageRow> r = {line(), line(), line()};
  r.push_back(european ? line() : line({put(71, view::decimalText(ws.M_RESITRAN, 2, 6))}));
  r.push_back(line());
  r.push_back(amounts({{66, a1(3)}}));
  r.push_back(amounts({{66, l1(3)}}));
  const bool imputed = base > Money{} && !european;
  const auto imputation = [&](int from) {
    for (int n = from; n < from + 4; ++n)
      r.push_back(
          imputed ? line({put(26, t2(n + 10), FormSlice{1, 25}),
                          put(56, view::decimalText(t2(n + 2).decimal(), 2, 6), FormSlice{40, 15}),
                          put(64, std::string(), FormSlice{63, 1})})
                  : line());
  };
  r.push_back(line());
  imputation(1);
  r.push_back(line());
  imputation(5);
  r.push_back(pause());
  r.push_back(amounts({{66, l2.sum(5, 11)}}));
  r.push_back(amounts({{66, l4(9)}}));
  r.push_back(amounts({{66, l5(4) + l5(23) + l5(30)}}));
  r.push_back(line());
  r.push_back(amounts({{66, t2(19)}}));
  r.push_back(amounts({{66, t2(20)}}));
  r.push_back(pause());
  r.insert(r.end(), {line(), line(), line()});
  const std::vector<PageRow> members = memberRows(base, european);
  r.insert(r.end(), members.begin(), members.end());
  r.push_back(pause());
  return r;
}

std::vector<PageRow> page26Rows() {
  const Numbers tr = view::numbers("TR");
  std::vector<PageRow> r = {line(), line()};
  for (int n = 1; n <= 3; ++n)
    r.push_back(tr.exists ? line({put(53, tr(n + 2), FormSlice{1, 52}),
                                  put(75, std::string(), FormSlice{69, 6})})
                          : line());
  r.push_back(line());
  for (int n = 4; n <= 8; ++n)
    r.push_back(tr.exists ? line({put(53, tr(n + 2)), put(69, view::hundredthText(tr(n + 7)))})
                          : line());
  r.push_back(line());
  r.push_back(pause());
  r.insert(r.end(), {line(), line(), line()});
  const shell::JointTable ag =
      shell::F_GRUPO11(tr.values, view::numbers("L5").values, view::numbers("L6").values);
  const auto at = [&ag](int n) { return shell::jointItem(ag, n); };
  for (int i = 1; i <= 10; ++i)
    r.push_back(amounts(
        {{14, at(i)}, {27, at(i + 10)}, {40, at(i + 20)}, {53, at(i + 30)}, {66, at(i + 48)}}));
  r.push_back(pause());
  return r;
}

}  // namespace

bool VISSO22() {
  shell::loadFormText(store::areas(), "22");
  return shell::runPage(page22Rows());
}

bool VISSO24() {
  shell::loadFormText(store::areas(), "24");
  return shell::runPage(page24Rows());
}

bool VISSO26() {
  shell::loadFormText(store::areas(), "26");
  return shell::runPage(page26Rows());
}

}  // namespace mx::taxoutput
