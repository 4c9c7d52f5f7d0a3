// Pages 1 and 2 of the view: the company's identification, the characteristics of the
// declaration (section "I3"), the staff figures, the representative and the administrators
// ("I4"); the people with a position, the holdings in other entities ("P1") and the partners
// ("P2").
#include <string>
#include <vector>

#include "platform/table.h"
#include "shell/output_state.h"
#include "shell/picture.h"
#include "shell/report_page.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"

namespace mx::taxoutput {
namespace {
using shell::at;
using shell::FormSlice;
using shell::line;
using shell::PageRow;
using shell::PageValue;
using shell::pause;

// What page 1 reads, gathered once before the page is written.
struct Identification {
  // Name and text pairs in the order gather() reads them. field() searches the pairs linearly and
  // returns the first match.
  std::vector<std::pair<std::string, std::string>> fields;  // company record texts by name
  std::string perini, perfin;                               // the period as "dd-mm-yy"
  std::string i3;                                           // the first "I3" line
  // Entries take two consecutive lines. A list with an odd count leaves its last entry without a
  // second line.
  std::vector<std::string> i4;                              // the "I4" list, two lines an entry
  std::vector<std::string> p1, p2;                          // holdings and partners
  // True only when an "L1" record exists and its first value is zero or less. When there is no
  // record it stays false.
  bool baseNotPositive = false;                             // an "L1" record with L1.3 <= 0
};

// Shared by all the row lambdas and reset by gather(). Values read before any gather() come from
// an empty Identification.
Identification& data() {
  static Identification d;
  return d;
}

// Returns an empty string for a name that gather() did not store.
std::string field(std::string_view name) {
  for (const auto& [n, v] : data().fields)
    if (n == name) return v;
  return {};
}

// Characters from..to (1-based, inclusive) of a text; blanks past its end.
std::string chars(const std::string& text, int from, int to) {
  // Builds the text one position at a time and puts a blank for each position past the end.
  // chars("AB", 1, 4) gives "AB  ". When from equals to the result is exactly one character.
  std::string out;
  for (int i = from; i <= to; ++i)
    out += i <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i - 1)] : ' ';
  return out;
}
char i3(int position) {
  // Because chars() with one position always gives one character, front() sees a blank when the
  // "I3" line is too short. Such a position then never reads as '+'.
  return chars(data().i3, position, position).front();
}
std::string mark(bool condition) {
  return condition ? "X" : "";
}
bool regime(char code) {
  // Compares the whole stored regime with a one-character string, so a stored value of any other
  // length never matches.
  return store::workingSet().M_REGTRIBU == std::string(1, code);
}
bool regimeAndKind(char code, char kind) {
  return regime(code) && store::workingSet().M_TIPOTRAN == std::string(1, kind);
}

// The first `count` "I4" entries whose first line holds one of `flags` at `position`; each
// entry is its two lines.
std::vector<std::pair<std::string, std::string>> people(int position, std::string_view flags,
                                                        int count) {
  // Found entries are (first line, second line) pairs in list order.
  std::vector<std::pair<std::string, std::string>> found;
  const std::vector<std::string>& lines = data().i4;
  // Steps two lines at a time, so lines[i] is always the first line of an entry.
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    // Stops once count entries are found; the rest of the list is not scanned.
    if (static_cast<int>(found.size()) == count) break;
    // A first line too short to reach position is read as a blank, so it matches only if flags
    // contains a blank.
    if (flags.find(chars(lines[i], position, position).front()) == std::string_view::npos) continue;
    found.emplace_back(lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string());
  }
  return found;
}

// The field name is captured by value, and the text is looked up each time the lambda is called.
PageValue text(int column, std::string name, std::optional<FormSlice> slice = std::nullopt) {
  return at(
      column, [name] { return shell::ReportValue(field(name)); }, slice);
}
PageValue x(int column, std::function<bool()> condition, FormSlice slice) {
  return at(
      column, [condition] { return shell::ReportValue(mark(condition())); }, slice);
}
// A left and a right mark of the two columns of the characteristics.
PageRow marks(std::function<bool()> left, std::function<bool()> right) {
  // The left mark is drawn at column 38 and the right mark at column 74, each with its own form
  // slice.
  return line({x(38, std::move(left), {1, 37}), x(74, std::move(right), {41, 32})});
}
PageRow option(int leftCode, int rightPosition) {
  // The left mark checks the regime digit for leftCode; option(5, 9) checks regime '5'. The right
  // mark checks '+' at "I3" position rightPosition.
  return marks([leftCode] { return regime(static_cast<char>('0' + leftCode)); },
               [rightPosition] { return i3(rightPosition) == '+'; });
}
PageRow kinds(char code, char kind, int rightPosition, char rightValue = '+') {
  // The left mark needs both the regime and the transaction kind. The right mark compares one "I3"
  // position with rightValue, which is '+' unless given.
  return marks([code, kind] { return regimeAndKind(code, kind); },
               [rightPosition, rightValue] { return i3(rightPosition) == rightValue; });
}
PageRow administrator(int n) {
  // Each value runs people() again, so an administrator row always reflects the current "I4" list.
  const auto person = [n](int which, int from, int to) {
    return [n, which, from, to] {
      // Administrators are the first three entries with '+' at position 48 of their first line.
      const auto admins = people(48, "+", 3);
      // n is 0-based. When fewer than n + 1 administrators exist the value is blank.
      if (n >= static_cast<int>(admins.size())) return shell::ReportValue(std::string());
      const auto& p = admins[static_cast<std::size_t>(n)];
      return shell::ReportValue(chars(which == 1 ? p.first : p.second, from, to));
    };
  };
  // The first line gives characters 1-10 and 11-45; the second line gives characters 1-8 and
  // 11-25.
  return line({at(2, person(1, 1, 10)), at(13, person(1, 11, 45)), at(49, person(2, 1, 8)),
               at(58, person(2, 11, 25))});
}
PageValue representative(int column, int from, int to, FormSlice slice) {
  return at(
      column,
      [from, to] {
        // The representative is the first entry with '+' at position 49. When there is none both
        // values are blank.
        const auto r = people(49, "+", 1);
        return shell::ReportValue(r.empty() ? std::string() : chars(r.front().first, from, to));
      },
      slice);
}

const std::vector<PageRow>& identificationRows() {
  // Built once. Each lambda reads data(), so gather() must run before the page is drawn.
  static const std::vector<PageRow> rows = {
      line({text(24, "DELEG", FormSlice{1, 23}),
            at(
                69, [] { return shell::ReportValue(data().perini); }, FormSlice{52, 16})}),
      line({text(24, "ADMIN", FormSlice{1, 23}),
            at(
                69, [] { return shell::ReportValue(data().perfin); }, FormSlice{52, 16})}),
      line({text(24, "CODIGADM", FormSlice{1, 23}), text(72, "PERIODO", FormSlice{52, 20})}),
      line({at(69,
               [] {
                 std::string cnae = field("CNAE");
                 // Skips leading blanks and keeps the next two characters: "  4711" gives "47". An
                 // all-blank or empty CNAE gives an empty text.
                 const std::size_t first = cnae.find_first_not_of(' ');
                 cnae = first == std::string::npos ? "" : cnae.substr(first, 2);
                 return shell::ReportValue(cnae);
               })}),
      line(),
      line({text(2, "NIF"), text(13, "NOMBRE")}),
      line(),
      line({text(2, "CODIGVIA"), text(9, "NOMBRVIA"), text(40, "NUMERVIA"), text(48, "ESCALVIA"),
            text(54, "PISOVIA"), text(60, "PUERTVIA"), text(67, "TELEFONO")}),
      line(),
      line({text(2, "MUNIC"), text(29, "PROVI"), text(51, "CODIGPOS")}),
      line(),
      // The kind of declaration as stored: "1" complementary, "2" new declaration.
      line({at(
          38,
          [] {
            // Only '1' and '2' are shown; any other character at "I3" position 8 leaves the field
            // blank.
            const char k = i3(8);
            return shell::ReportValue(k == '1' || k == '2' ? std::string(1, k) : std::string());
          },
          FormSlice{1, 37})}),
      line(),
      pause(),
      line({x(74, [] { return i3(7) == '+'; }, {1, 73})}),
      marks([] { return regime('1'); }, [] { return data().baseNotPositive; }),
      option(2, 3),
      option(5, 9),
      option(6, 10),
      option(7, 11),
      marks([] { return i3(4) == '+'; }, [] { return i3(12) == '+'; }),
      marks([] { return i3(6) == '+'; }, [] { return i3(13) == '+'; }),
      kinds('3', '1', 14),
      kinds('3', '3', 46),
      kinds('3', '4', 47),
      kinds('3', '5', 51),
      marks([] { return i3(5) == '+'; }, [] { return store::workingSet().M_REGGRUPO == "+"; }),
      kinds('4', '1', 48),
      kinds('4', '2', 52),
      kinds('4', '3', 54),
      marks([] { return regime('8'); }, [] { return i3(53) == '2'; }),
      marks([] { return regime('9'); }, [] { return i3(53) == '1'; }),
      pause(),
      line(),
      line({at(64, [] { return shell::ReportValue(chars(data().i3, 15, 20)); })}),
      line({at(64, [] { return shell::ReportValue(chars(data().i3, 27, 32)); })}),
      line(),
      line({representative(5, 11, 45, {1, 4}), representative(43, 1, 10, {40, 3})}),
      line(),
      line(),
      line(),
      line(),
      line(),
      administrator(0),
      administrator(1),
      administrator(2),
      pause(),
  };
  return rows;
}

// Line n (0-based) of a list, blank when the list is shorter.
std::string listLine(const std::vector<std::string>& list, int n) {
  // n is 0-based. A negative n is also treated as past the list and gives a blank line.
  return n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : std::string();
}
// list is a pointer to member, so the same helper reads p1 or p2. A missing line stays empty
// rather than becoming blanks.
PageValue piece(int column, const std::vector<std::string> Identification::*list, int n, int from,
                int to) {
  return at(column, [list, n, from, to] {
    const std::string l = listLine(data().*list, n);
    return shell::ReportValue(l.empty() ? std::string() : chars(l, from, to));
  });
}
// The amount a list line holds as text in characters from..to (0 when it holds none).
PageValue amountIn(int column, const std::vector<std::string> Identification::*list, int n,
                   int from, int to) {
  return at(column, [list, n, from, to] {
    // A line that is missing or holds no readable amount shows Money{} through value_or.
    const auto m = platform::Money::parse(chars(listLine(data().*list, n), from, to));
    return shell::ReportValue(m.value_or(platform::Money{}));
  });
}
// A person with a position (1 to 9, or "R"), from the entry's two lines.
PageRow positionHolder(int n) {
  // Positions are the first six "I4" entries whose character 47 is a digit 1 to 9 or 'R'.
  const auto part = [n](int which, int from, int to) {
    return [n, which, from, to] {
      const auto found = people(47, "123456789R", 6);
      if (n >= static_cast<int>(found.size())) return shell::ReportValue(std::string());
      const auto& p = found[static_cast<std::size_t>(n)];
      return shell::ReportValue(chars(which == 1 ? p.first : p.second, from, to));
    };
  };
  // Character 46 is shown at column 14. Column 17 marks an 'R' position. The name comes from
  // characters 11-45 of the first line, and characters 39-53 and 37-38 of the second line are
  // shown at columns 56 and 73.
  return line({at(2, part(1, 1, 10)), at(14, part(1, 46, 46)),
               at(17,
                  [n] {
                    // Searches again rather than sharing part's result. The mark needs n to be in
                    // range before it reads the flag.
                    const auto found = people(47, "123456789R", 6);
                    return shell::ReportValue(
                        mark(n < static_cast<int>(found.size()) &&
                             chars(found[static_cast<std::size_t>(n)].first, 47, 47) == "R"));
                  }),
               at(19, part(1, 11, 45)), at(56, part(2, 39, 53)), at(73, part(2, 37, 38))});
}
PageRow holding(int n) {
  constexpr auto p1 = &Identification::p1;
  // Holdings read fixed character ranges of a "P1" line; characters 48-57 are parsed as an amount.
  return line({piece(2, p1, n, 1, 10), piece(15, p1, n, 11, 45), piece(53, p1, n, 46, 47),
               amountIn(58, p1, n, 48, 57), piece(72, p1, n, 58, 63)});
}
PageRow partner(int n) {
  constexpr auto p2 = &Identification::p2;
  // Partners read "P2" line ranges, and characters 58 and 59 are shown in swapped column order.
  return line({piece(2, p2, n, 1, 10), piece(14, p2, n, 59, 59), piece(18, p2, n, 58, 58),
               piece(22, p2, n, 11, 39), piece(55, p2, n, 40, 41), amountIn(58, p2, n, 42, 51),
               piece(72, p2, n, 52, 57)});
}

const std::vector<PageRow>& holdingsRows() {
  constexpr auto p2 = &Identification::p2;
  // Six people, six holdings and six partners, each 0-based. Entries past the sixth are not shown.
  static const std::vector<PageRow> rows = {
      line(),
      line(),
      positionHolder(0),
      positionHolder(1),
      positionHolder(2),
      positionHolder(3),
      positionHolder(4),
      positionHolder(5),
      pause(),
      line(),
      line(),
      holding(0),
      holding(1),
      holding(2),
      holding(3),
      holding(4),
      holding(5),
      line(),
      line(),
      partner(0),
      partner(1),
      partner(2),
      partner(3),
      partner(4),
      partner(5),
      line({piece(72, p2, 0, 60, 65)}),
      line({piece(72, p2, 0, 66, 71)}),
      pause(),
  };
  return rows;
}

void gather() {
  Identification& d = data();
  // Clears all data from the previous run, so a company without some section shows blanks instead
  // of stale text.
  d = Identification{};
  const int company = store::runState().MNUMERO;
  platform::WorkAreas& areas = store::areas();
  // The selected work area is remembered here and restored at the end, because reading the tables
  // changes the selection.
  const int remembered = areas.currentSlot();
  platform::Table& empre = areas["EMPRE"];
  // Positions the company table on the record numbered by MREGISLIS before any field is read from
  // it.
  empre.go(static_cast<std::uint32_t>(store::runState().MREGISLIS));
  for (const char* name :
       {"DELEG", "ADMIN", "CODIGADM", "PERIODO", "CNAE", "NIF", "NOMBRE", "CODIGVIA", "NOMBRVIA",
        "NUMERVIA", "ESCALVIA", "PISOVIA", "PUERTVIA", "TELEFONO", "MUNIC", "PROVI", "CODIGPOS"})
    d.fields.emplace_back(name, empre.getText(name));
  d.perini = shell::formatDate(empre.getDate("PERINI"));
  d.perfin = shell::formatDate(empre.getDate("PERFIN"));
  platform::Table& carac = areas["CARAC"];
  d.i3 = store::readText(carac, company, "I3", 1).front();
  d.i4 = store::readList(carac, company, "I4");
  d.p1 = store::readList(carac, company, "P1");
  d.p2 = store::readList(carac, company, "P2");
  const auto l1 = store::readNumericList(areas["DATOS"], company, "L1");
  // front() is reached only after checking the list is not empty.
  d.baseNotPositive = !l1.empty() && l1.front()[0] <= platform::Money{};
  areas.select(remembered);
}

}  // namespace

bool VISSO1() {
  // Page 1 gathers before loading the form text and drawing, because every row reads data().
  gather();
  shell::loadFormText(store::areas(), " 1");
  return shell::runPage(identificationRows());
}

bool VISSO2() {
  // Page 2 gathers again, so it can be drawn without page 1 having run first.
  gather();
  shell::loadFormText(store::areas(), " 2");
  return shell::runPage(holdingsRows());
}

}  // namespace mx::taxoutput
