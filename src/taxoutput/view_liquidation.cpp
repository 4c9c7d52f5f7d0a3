// Pages 12 with 13 (tax base and gross tax) and 14 (net tax, withholdings and result) of the
// view, from the sections A1..A6, L1, L2, L4, L5, L7 and TR of the declaration.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "shell/output_state.h"
#include "shell/report_page.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {
namespace {
using platform::Money;
using shell::line;
using shell::PageRow;
using shell::pause;
using shell::ReportValue;
using store::SectionValues;

// kSections is the count of the twelve codes and sizes both arrays below. The enumerator order
// must match the order of codes in gather().
enum Section { A1, A2, A3, A4, A5, A6, L1, L2, L4, L5, L7, TR, kSections };

struct Sections {
  // One record per section, the first one read. A section with no records keeps a
  // default-constructed record.
  std::array<SectionValues, kSections> values{};
  // Set by gather() only when TR has at least one record. It gates the joint-taxation shares on
  // page 14.
  bool hasTr = false;
};
Sections& sections() {
  static Sections s;
  return s;
}

// Each run refills every section, so values from an earlier company never remain.
void gather() {
  static constexpr std::array<const char*, kSections> codes = {"A1", "A2", "A3", "A4", "A5", "A6",
                                                               "L1", "L2", "L4", "L5", "L7", "TR"};
  platform::WorkAreas& areas = store::areas();
  // The current work area is saved and restored after the reads, as in the other view pages.
  const int remembered = areas.currentSlot();
  platform::Table& datos = areas["DATOS"];
  const int company = store::runState().MNUMERO;
  Sections& s = sections();
  for (int i = 0; i < kSections; ++i) {
    const std::vector<SectionValues> records = store::readNumericList(datos, company, codes[i]);
    s.values[static_cast<std::size_t>(i)] = records.empty() ? SectionValues{} : records.front();
    if (i == TR) s.hasTr = !records.empty();
  }
  areas.select(remembered);
}

// Field n of a section record (its slot n - 2).
Money field(Section s, int n) {
  // Fields are numbered from 3, so field 3 is index 0 and field(A1, 4) reads index 1.
  return sections().values[static_cast<std::size_t>(s)][static_cast<std::size_t>(n - 3)];
}
bool regime(const char* code) {
  return store::workingSet().M_REGTRIBU == code;
}

// A total that reads "0" at the right of its 13 characters rather than nothing when it is 0.
ReportValue zeroShown(Money amount) {
  // Twelve blanks and "0" make the 13-character width, so a zero total still shows a visible 0.
  if (amount == Money{}) return std::string(12, ' ') + "0";
  return amount;
}

// A whole number as text of `width` characters, right-aligned (a rate, a percentage).
std::string numberText(std::int64_t hundredths, int width, bool decimals) {
  std::string digits;
  if (decimals) {
    const std::int64_t magnitude = std::llabs(hundredths);
    const std::int64_t fraction = magnitude % 100;
    digits = std::to_string(magnitude / 100) + "." + (fraction < 10 ? "0" : "") +
             std::to_string(fraction);
    if (hundredths < 0) digits = "-" + digits;
  } else {
    digits = std::to_string(hundredths);
  }
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}
// An amount divided by 100 as text of 6 characters with 2 decimals (a stored percentage).
std::string percentText(Money stored) {
  const std::int64_t c = stored.cents();
  // Rounds half away from zero from cents to hundredths of the stored value. Cents 1250 becomes 13
  // and gives "  0.13"; -1250 gives " -0.13".
  const std::int64_t hundredths = (c >= 0 ? c + 50 : c - 50) / 100;
  return numberText(hundredths, 6, true);
}

// The amount pair of a correction row: increase at column 53, decrease at column 66; a field
// of 0 leaves its column out.
struct Pair {
  Section section;
  // A field number, not a column. For example, 25 reads field 25 of the section.
  int at53;  // 0: nothing at 53
  int at66;  // 0: nothing at 66
};

PageRow pairRow(Pair p) {
  // A pair with both fields 0 produces a row with no values.
  std::vector<shell::PageValue> values;
  if (p.at53) values.push_back(shell::at(53, [p] { return field(p.section, p.at53); }));
  if (p.at66) values.push_back(shell::at(66, [p] { return field(p.section, p.at66); }));
  return line(std::move(values));
}

// The correction rows of page 12 in their order, with their pauses (a section of kSections).
const std::vector<std::optional<Pair>>& correctionRows() {
  // nullopt entries stand for pauses. Most rows pair field n + 2 at column 53 with field n + 22 at
  // column 66, so A1 with n = 3 shows fields 5 and 25. The listed n values drop one column, and A6
  // rows use fixed fields.
  static const std::vector<std::optional<Pair>> rows = [] {
    std::vector<std::optional<Pair>> r;
    for (int n = 3; n <= 14; ++n) r.push_back(Pair{A1, n + 2, n + 22});
    r.push_back(std::nullopt);
    for (int n = 2; n <= 16; ++n) {
      const bool no66 = n == 9 || n == 10 || n == 11 || n == 12 || n == 14 || n == 15;
      r.push_back(Pair{A2, n == 8 ? 0 : n + 2, no66 ? 0 : n + 22});
    }
    r.push_back(std::nullopt);
    for (int n = 2; n <= 16; ++n) r.push_back(Pair{A3, n == 9 || n == 10 ? 0 : n + 2, n + 22});
    r.push_back(std::nullopt);
    for (int n = 2; n <= 9; ++n) r.push_back(Pair{A4, n + 2, n == 3 ? 0 : n + 22});
    r.push_back(Pair{A6, 20, 30});
    r.push_back(std::nullopt);
    for (int n = 10; n <= 16; ++n) r.push_back(Pair{A4, n + 2, n + 22});
    r.push_back(std::nullopt);
    for (int n = 2; n <= 4; ++n) r.push_back(Pair{A5, n == 2 ? 0 : n + 2, n + 22});
    r.push_back(Pair{A6, 0, 29});
    r.push_back(Pair{A6, 17, 18});
    for (int n = 5; n <= 10; ++n) r.push_back(Pair{A5, n + 2, n + 22});
    return r;
  }();
  return rows;
}

// The sum of what the correction rows write at column 53 (or 66).
Money correctionTotal(bool at53) {
  Money total;
  // Pauses and zero field numbers are skipped. The total therefore covers exactly what the rows
  // display, and it follows any change to correctionRows().
  for (const std::optional<Pair>& p : correctionRows())
    if (p && (at53 ? p->at53 : p->at66)) total += field(p->section, at53 ? p->at53 : p->at66);
  return total;
}

Money dist(int n) {
  // n is 1-based; dist(1) reads the first element of A_DIST1.
  return store::workingSet().A_DIST1[static_cast<std::size_t>(n - 1)];
}
Money a6(int n) {
  return field(A6, n);
}
Money reserveDecrease() {
  // The four A6 decrease fields are added to the increase fields in reserveIncrease() to give the
  // net change.
  return a6(11) + a6(35) + a6(47) + a6(51);
}
Money reserveIncrease() {
  return a6(12) + a6(36) + a6(48) + a6(52);
}

PageRow amount(int column, std::function<Money()> value) {
  return line({shell::at(column, [value] { return ReportValue{value()}; })});
}
PageRow only(int column, Section s, int n) {
  return line({shell::at(column, [s, n] { return field(s, n); })});
}
PageRow when(const char* code, int column, Section s, int n) {
  // Outside the regime the row shows a zero amount, not a blank.
  return line({shell::at(column, [code, s, n] { return regime(code) ? field(s, n) : Money{}; })});
}
PageRow whenPair(const char* code, int n40, int n53) {
  return line({shell::at(40, [code, n40] { return regime(code) ? field(L1, n40) : Money{}; }),
               shell::at(53, [code, n53] { return regime(code) ? field(L1, n53) : Money{}; })});
}
PageRow zeroShownRow(Section s, int n) {
  return line({shell::at(66, [s, n] { return zeroShown(field(s, n)); })});
}

const std::vector<PageRow>& page12Rows() {
  static const std::vector<PageRow> rows = [] {
    // The opening rows show dist(1), the A1 pair of fields 4 and 24, and dist(1) plus field 4
    // minus field 24.
    std::vector<PageRow> r = {
        line(),
        amount(66, [] { return dist(1); }),
        line(),
        pairRow({A1, 4, 24}),
        amount(66, [] { return dist(1) + field(A1, 4) - field(A1, 24); }),
    };
    // Corrections follow in correctionRows() order, and each nullopt becomes a pause at that
    // point.
    for (const std::optional<Pair>& p : correctionRows()) r.push_back(p ? pairRow(*p) : pause());
    r.push_back(line({shell::at(53, [] { return ReportValue{correctionTotal(true)}; }),
                      shell::at(66, [] { return ReportValue{correctionTotal(false)}; })}));
    r.push_back(pause());
    r.push_back(amount(66, [] {
      // This total is the sum of the next three rows: A6 fields 6, 32 and 44, then field 27, then
      // field 42 adjusted by the reserve change.
      return a6(42) + a6(6) + a6(32) + a6(44) + a6(27) - reserveDecrease() + reserveIncrease();
    }));
    r.push_back(amount(66, [] { return a6(6) + a6(32) + a6(44); }));
    r.push_back(amount(66, [] { return a6(27); }));
    r.push_back(amount(66, [] { return a6(42) - reserveDecrease() + reserveIncrease(); }));
    r.push_back(line({shell::at(53, [] { return ReportValue{reserveDecrease()}; }),
                      shell::at(66, [] { return ReportValue{reserveIncrease()}; })}));
    r.push_back(zeroShownRow(A6, 42));
    r.push_back(when("4", 53, L1, 4));
    r.push_back(when("4", 53, L1, 5));
    r.push_back(when("3", 53, L1, 6));
    r.push_back(when("3", 53, L1, 7));
    r.push_back(when("3", 53, L1, 15));
    r.push_back(line({shell::at(63, [] {
      const store::WorkingSet& ws = store::workingSet();
      // Left blank for regime "3" with transaction kind "4".
      if (ws.M_REGTRIBU == "3" && ws.M_TIPOTRAN == "4") return ReportValue{std::string()};
      // The whole part of L1 field 9, cut toward zero, in two characters: cents 2599 gives "25".
      return ReportValue{numberText(field(L1, 9).cents() / 100, 2, false)};
    })}));
    r.push_back(zeroShownRow(L1, 10));
    r.push_back(whenPair("4", 16, 17));
    r.push_back(whenPair("4", 18, 19));
    r.push_back(when("4", 53, L1, 14));
    r.push_back(whenPair("4", 20, 21));
    r.push_back(zeroShownRow(L1, 22));
    r.push_back(pause());
    return r;
  }();
  return rows;
}

const std::vector<PageRow>& page14Rows() {
  static const std::vector<PageRow> rows = [] {
    // Page 14 starts by repeating the last row of page 12, L1 field 22 with zero shown.
    std::vector<PageRow> r = {line(), zeroShownRow(L1, 22), only(66, L1, 23)};
    // L2 fields 25 to 30, then after a blank line fields 31 to 37.
    for (int n = 23; n <= 28; ++n) r.push_back(only(53, L2, n + 2));
    r.push_back(line());
    for (int n = 29; n <= 35; ++n) r.push_back(only(53, L2, n + 2));
    r.push_back(zeroShownRow(L4, 3));
    r.push_back(pause());
    // L4 fields are listed in the form's row order, not in numeric order.
    for (int n : {4, 17, 15, 19, 16, 20, 11, 18}) r.push_back(only(53, L4, n));
    r.push_back(zeroShownRow(L4, 27));
    r.push_back(pause());
    r.push_back(line());
    // L7 increases are fields 5 to 12 and decreases are fields 15 to 22.
    for (int n = 3; n <= 10; ++n) r.push_back(pairRow({L7, n + 2, n + 12}));
    r.push_back(only(66, L7, 23));
    r.push_back(only(66, L7, 24));
    r.push_back(pause());
    r.push_back(line());
    r.push_back(pairRow({L5, 5, 6}));
    for (int n = 5; n <= 7; ++n) r.push_back(pairRow({L5, n + 2, n + 5}));
    r.push_back(pairRow({L5, 13, 14}));
    for (int n = 13; n <= 15; ++n) r.push_back(pairRow({L5, n + 2, n + 5}));
    r.push_back(pairRow({L5, 25, 26}));
    r.push_back(pairRow({L5, 21, 22}));
    r.push_back(line());
    r.push_back(line());
    r.push_back(line());
    // The shares of the administrations in joint taxation.
    std::vector<shell::PageValue> shares;
    // Five shares at columns 29, 39, 49, 59 and 69, taken from TR fields 15, 11, 12, 13 and 14.
    int column = 29;
    for (int n : {15, 11, 12, 13, 14}) {
      shares.push_back(shell::at(column, [n] {
        // A share is blank unless a TR record exists and joint taxation is marked "+".
        const bool joint = sections().hasTr && store::workingSet().M_REGCONJU == "+";
        return ReportValue{joint ? percentText(field(TR, n)) : std::string()};
      }));
      column += 10;
    }
    r.push_back(line(std::move(shares)));
    r.push_back(pause());
    return r;
  }();
  return rows;
}

}  // namespace

bool VISSO12() {
  gather();
  shell::loadFormText(store::areas(), "12");
  // Page 14 is drawn only when page 12 returns true. Otherwise false is passed back and page 14 is
  // not run.
  if (!shell::runPage(page12Rows())) return false;
  return VISSO14();
}

bool VISSO14() {
  // Gathers again, so page 14 can also be drawn alone.
  gather();
  shell::loadFormText(store::areas(), "14");
  return shell::runPage(page14Rows());
}

}  // namespace mx::taxoutput
