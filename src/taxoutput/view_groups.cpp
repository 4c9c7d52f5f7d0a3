// Pages 21 (tax group) and 23 (mergers, divisions and exchanges of shares) of the view, from
// the text sections GR and FU. Without their records the page's lines are passed over; on
// paper the output moves down as many lines, so the following pages keep their place.
#include <string>
#include <vector>

#include "platform/date.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "shell/report_page.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {
namespace {
using platform::Money;
using shell::at;
using shell::FormSlice;
using shell::line;
using shell::PageRow;
using shell::pause;
using shell::ReportValue;

// The records of a text section of the company in work.
std::vector<std::string>& records() {
  static std::vector<std::string> lines;
  return lines;
}
void gather(const char* code) {
  platform::WorkAreas& areas = store::areas();
  const int remembered = areas.currentSlot();
  records() = store::readList(areas["CARAC"], store::runState().MNUMERO, code);
  areas.select(remembered);
}

// Characters from..to (1-based) of record n (1-based); blanks when the record is missing.
std::string chars(std::size_t n, std::size_t from, std::size_t to) {
  if (records().size() < n) return "";
  const std::string& r = records()[n - 1];
  if (r.size() < from) return "";
  return r.substr(from - 1, to - from + 1);
}
Money number(std::size_t n, std::size_t from, std::size_t to) {
  return Money::parse(chars(n, from, to)).value_or(Money{});
}

// Passes over a page's lines when its records are missing.
void passOver(int lines) {
  shell::OutputState& out = shell::outputState();
  out.formLine += lines;
  if (out.printerMode) out.MLIN += lines;
}

// Group code i (1 to 14): codes 1 to 7 are the 9-character slices of the first record from
// position 1, codes 8 to 14 those of the second.
std::string groupCode(int i) {
  const auto k = static_cast<std::size_t>(i);
  if (i <= 7) return chars(1, 9 * k - 8, 9 * k);
  return chars(2, 9 * (k - 8) + 1, 9 * (k - 7));
}
ReportValue code(int i) {
  return groupCode(i);
}

const std::vector<PageRow>& groupRows() {
  static const std::vector<PageRow> rows = [] {
    std::vector<PageRow> r = {line(), line(), line(),
                              line({at(64, [] { return ReportValue{number(1, 67, 78)}; })}),
                              line()};
    for (int i = 1; i <= 4; ++i)
      r.push_back(line({at(
                            47, [i] { return code(i); }, FormSlice{1, 46}),
                        at(
                            64, [i] { return code(i + 5); }, FormSlice{61, 2})}));
    r.push_back(line({at(47, [] { return code(5); })}));
    r.push_back(line());
    r.push_back(line());
    r.push_back(line({at(64, [] { return ReportValue{number(2, 67, 78)}; })}));
    r.push_back(line({at(60, [] {
      const Money n = number(2, 64, 66);
      if (n == Money{}) return ReportValue{std::string()};
      std::string digits = std::to_string(n.cents() / 100);
      return ReportValue{std::string(digits.size() < 3 ? 3 - digits.size() : 0, ' ') + digits};
    })}));
    for (int i = 10; i <= 14; ++i) r.push_back(line({at(47, [i] { return code(i); })}));
    r.push_back(pause());
    return r;
  }();
  return rows;
}

// The date as the merger screen stores it ("dd-mm-yy"); blank when it is not one.
std::string dateText(const std::string& stored) {
  const auto date = shell::parseDate(stored);
  return date ? shell::formatDate(*date) : "";
}

const std::vector<PageRow>& mergerRows() {
  static const std::vector<PageRow> rows = [] {
    auto entity = [](std::size_t n) {
      return line({at(
                       8, [n] { return ReportValue{chars(n, 2, 10)}; }, FormSlice{1, 7}),
                   at(
                       26, [n] { return ReportValue{chars(n, 11, 55)}; }, FormSlice{19, 6})});
    };
    return std::vector<PageRow>{
        line(),
        line(),
        line({at(48, [] { return ReportValue{chars(1, 1, 1)}; })}),
        line(),
        line(),
        entity(1),
        line(),
        line(),
        entity(2),
        line(),
        line({at(48, [] { return ReportValue{dateText(chars(1, 56, 63))}; })}),
        line(),
        line({at(63, [] { return ReportValue{number(1, 64, 75)}; })}),
        line({at(63, [] { return ReportValue{number(2, 56, 67)}; })}),
        line({at(63, [] { return ReportValue{number(2, 68, 79)}; })}),
        line(),
        pause(),
    };
  }();
  return rows;
}

}  // namespace

bool VISSO21() {
  gather("GR");
  shell::loadFormText(store::areas(), "21");
  if (records().empty()) {
    passOver(19);
    return true;
  }
  return shell::runPage(groupRows());
}

bool VISSO23() {
  gather("FU");
  shell::loadFormText(store::areas(), "23");
  if (records().empty()) {
    passOver(16);
    return true;
  }
  return shell::runPage(mergerRows());
}

}  // namespace mx::taxoutput
