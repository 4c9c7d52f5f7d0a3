#include "taxoutput/view_rows.h"

#include <map>
#include <memory>

#include "store/run_state.h"
#include "store/work_areas.h"

namespace mx::taxoutput::view {

namespace {

struct ReadSections {
  int company = 0;
  std::map<std::string, Numbers, std::less<>> numbers;
  std::map<std::string, std::vector<std::string>, std::less<>> texts;
};
// The sections read in the current run; none outside a run.
std::unique_ptr<ReadSections> runSections;

// The run's sections when there is a run, for the company in work.
ReadSections* sectionsOfTheRun() {
  if (!runSections) return nullptr;
  if (runSections->company != store::runState().MNUMERO) {
    runSections->numbers.clear();
    runSections->texts.clear();
    runSections->company = store::runState().MNUMERO;
  }
  return runSections.get();
}

Numbers readNumbers(std::string_view code) {
  platform::WorkAreas& areas = store::areas();
  const int remembered = areas.currentSlot();
  const std::vector<store::SectionValues> records =
      store::readNumericList(areas["DATOS"], store::runState().MNUMERO, code);
  areas.select(remembered);
  Numbers n;
  if (!records.empty()) {
    n.exists = true;
    n.values = records.front();
  }
  return n;
}

std::vector<std::string> readTexts(std::string_view code) {
  platform::WorkAreas& areas = store::areas();
  const int remembered = areas.currentSlot();
  std::vector<std::string> lines = store::readList(areas["CARAC"], store::runState().MNUMERO, code);
  areas.select(remembered);
  return lines;
}

}  // namespace

SectionsOfTheRun::SectionsOfTheRun() {
  runSections = std::make_unique<ReadSections>();
  runSections->company = store::runState().MNUMERO;
}
SectionsOfTheRun::~SectionsOfTheRun() {
  runSections.reset();
}

Money Numbers::sum(int from, int to) const {
  Money total;
  for (int n = from; n <= to; ++n) total += (*this)(n);
  return total;
}

Numbers numbers(std::string_view code) {
  ReadSections* run = sectionsOfTheRun();
  if (!run) return readNumbers(code);
  const auto known = run->numbers.find(code);
  if (known != run->numbers.end()) return known->second;
  return run->numbers.emplace(std::string(code), readNumbers(code)).first->second;
}

std::vector<std::string> texts(std::string_view code) {
  ReadSections* run = sectionsOfTheRun();
  if (!run) return readTexts(code);
  const auto known = run->texts.find(code);
  if (known != run->texts.end()) return known->second;
  return run->texts.emplace(std::string(code), readTexts(code)).first->second;
}

shell::PageValue put(int column, shell::ReportValue value, std::optional<shell::FormSlice> slice) {
  return shell::at(
      column, [v = std::move(value)] { return v; }, slice);
}

shell::PageRow amounts(std::initializer_list<std::pair<int, Money>> values) {
  std::vector<shell::PageValue> row;
  for (const auto& [column, amount] : values) row.push_back(put(column, amount));
  return shell::line(std::move(row));
}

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

std::string hundredthText(Money stored) {
  return decimalText(platform::divide(stored.decimal(), 100, 2), 2, 6);
}

std::vector<Money> fieldList(const Numbers& record, int from, int to) {
  std::vector<Money> list;
  for (int n = from; n <= to; ++n) list.push_back(record(n));
  return list;
}

}  // namespace mx::taxoutput::view
