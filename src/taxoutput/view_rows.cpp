/*
 * Reads a company's section records and turns values into column entries and right-aligned number
 * texts for the view pages. The company is always the one in run state (MNUMERO): numbers come
 * from the DATOS table and texts from CARAC. While a SectionsOfTheRun object lives, the first
 * request to each table reads all of the company's sections at once and keeps them in the
 * file-wide runSections, and later requests pick their section from that copy. Without one, each
 * call reads just the section it asks for.
 */
#include "taxoutput/view_rows.h"

#include <map>
#include <memory>
#include <optional>

#include "store/run_state.h"
#include "store/sections.h"
#include "store/work_areas.h"

namespace mx::taxoutput::view {

namespace {

// company is the number the kept sections belong to; an empty optional means that table has not
// been read yet in this run.
struct ReadSections {
  int company = 0;
  // Each table's sections of the company, read in one stretch on the first request to it.
  std::optional<store::CompanySections<store::SectionValues>> numbers;
  std::optional<store::CompanySections<std::string>> texts;
};
// The sections read in the current run; none outside a run.
std::unique_ptr<ReadSections> runSections;

// The run's sections when there is a run, for the company in work.
ReadSections* sectionsOfTheRun() {
  // A null result tells numbers() and texts() to read the table directly, one section at a time.
  if (!runSections) return nullptr;
  // Switching to another company drops both kept copies, so a page never shows sections read for
  // the previous company.
  if (runSections->company != store::runState().MNUMERO) {
    runSections->numbers.reset();
    runSections->texts.reset();
    runSections->company = store::runState().MNUMERO;
  }
  return runSections.get();
}

// Reads from a table of the work areas, the current work area kept.
template <typename Read>
auto fromTable(std::string_view alias, Read read) {
  platform::WorkAreas& areas = store::areas();
  // The slot current before the read is selected again afterwards, so the caller keeps the work
  // area it had whatever areas[alias] selects.
  const int remembered = areas.currentSlot();
  auto out = read(areas[alias], store::runState().MNUMERO);
  areas.select(remembered);
  return out;
}

// With no records, exists stays false and values keeps its default, so every field reads as the
// default Money.
Numbers firstRecord(const std::vector<store::SectionValues>& records) {
  Numbers n;
  if (!records.empty()) {
    n.exists = true;
    n.values = records.front();
  }
  return n;
}

}  // namespace

// Only one cache exists at a time: constructing a second one replaces the first, and destroying
// either empties it, after which reads go straight to the tables.
SectionsOfTheRun::SectionsOfTheRun() {
  runSections = std::make_unique<ReadSections>();
  runSections->company = store::runState().MNUMERO;
}
SectionsOfTheRun::~SectionsOfTheRun() {
  runSections.reset();
}

// Both ends are included, so sum(3, 5) adds fields 3, 4 and 5; when from is greater than to the
// loop never runs and a default Money comes back.
Money Numbers::sum(int from, int to) const {
  Money total;
  for (int n = from; n <= to; ++n) total += (*this)(n);
  return total;
}

// Without a run, only the records of this code are read. With a run, the whole company's numeric
// sections are read once and the code is looked up in that copy each time.
Numbers numbers(std::string_view code) {
  ReadSections* run = sectionsOfTheRun();
  if (!run)
    return firstRecord(fromTable("DATOS", [code](platform::Table& t, int company) {
      return store::readNumericList(t, company, code);
    }));
  if (!run->numbers) run->numbers = fromTable("DATOS", [](platform::Table& t, int company) {
    return store::readCompanyNumeric(t, company);
  });
  return firstRecord(store::sectionOf(*run->numbers, code));
}

std::vector<std::string> texts(std::string_view code) {
  ReadSections* run = sectionsOfTheRun();
  if (!run)
    return fromTable("CARAC", [code](platform::Table& t, int company) {
      return store::readList(t, company, code);
    });
  if (!run->texts) run->texts = fromTable("CARAC", [](platform::Table& t, int company) {
    return store::readCompanyLists(t, company);
  });
  return store::sectionOf(*run->texts, code);
}

// The value is moved into the lambda, which hands back a copy each time the page asks for it.
shell::PageValue put(int column, shell::ReportValue value, std::optional<shell::FormSlice> slice) {
  return shell::at(
      column, [v = std::move(value)] { return v; }, slice);
}

shell::PageRow amounts(std::initializer_list<std::pair<int, Money>> values) {
  std::vector<shell::PageValue> row;
  for (const auto& [column, amount] : values) row.push_back(put(column, amount));
  return shell::line(std::move(row));
}

// Twelve blanks and "0" make the 13 characters the header describes.
shell::ReportValue zeroShown(Money amount) {
  if (amount.isZero()) return std::string(12, ' ') + "0";
  return amount;
}

std::string decimalText(platform::Decimal value, int decimals, int width) {
  std::string text = value.rounded(decimals).toString();
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// A stored 2550.00 is divided by 100 to 25.50 and padded to " 25.50".
std::string hundredthText(Money stored) {
  return decimalText(platform::divide(stored.decimal(), 100, 2), 2, 6);
}

// Both ends are included; from greater than to gives an empty list.
std::vector<Money> fieldList(const Numbers& record, int from, int to) {
  std::vector<Money> list;
  for (int n = from; n <= to; ++n) list.push_back(record(n));
  return list;
}

}  // namespace mx::taxoutput::view
