// Section records of a company: the numeric sections of SOCDATOS (70 amount slots per
// record) and the text sections of SOCCARAC (one 78-character line per record), found by the
// key "company number right-aligned in three + two-character code". A section that was never
// saved reads as zeros or blanks. Every screen writes its sections through the one writer
// below.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/money.h"
#include "platform/table.h"
#include "store/tables.h"

namespace mx::store {

// The value slots of one SOCDATOS record; slot k (1-based) is values[k - 1].
using SectionValues = std::array<platform::Money, kValueSlots>;

// "  7" for company 7: the prefix that finds a company's first section record.
std::string companyKey(int company);
// "  7B " for company 7, section "B ": the key of one section.
std::string sectionKey(int company, std::string_view code);

// How a section write treats deleted records and the records beyond those it writes.
struct WriteRules {
  // Reuse the section's deleted records too (recalled), whatever the deleted-record filter
  // says; without it only the records the filter shows are reused.
  bool reuseDeleted = false;
  // Mark deleted the section's records beyond those written.
  bool deleteSurplus = false;
};

// The one section writer. For each of `records` records in order: the section's next record
// is reused (locked, recalled when deleted), or one is appended with the key and zeros in
// its numeric fields; `write(table, i)` then fills record i. Surplus records are marked
// deleted when the rules say so. Every lock is released at the end; other users' locks are
// waited for without limit. Flushing is left to the save that calls it.
void writeSection(platform::Table& table, int company, std::string_view code, std::size_t records,
                  WriteRules rules,
                  const std::function<void(platform::Table&, std::size_t)>& write);

// Reads `records` records of a numeric section. Records the section does not have (or all,
// when it was never saved) read as zeros.
std::vector<SectionValues> readNumeric(platform::Table& datos, int company, std::string_view code,
                                       int records);
// Reads every record of a numeric section, in the order added, until the key changes. Empty
// when the section was never saved.
std::vector<SectionValues> readNumericList(platform::Table& datos, int company,
                                           std::string_view code);
// Writes every slot of the records of a numeric section.
void writeNumeric(platform::Table& datos, int company, std::string_view code,
                  const std::vector<SectionValues>& records);

// Part of one record of a numeric section: `values` go into the slots from `first` on; its
// other slots keep what they hold (zeros in a new record). No values: the record is only
// made to exist.
struct SlotWrite {
  int first = 1;
  std::vector<platform::Money> values;
};
void writeSlots(platform::Table& datos, int company, std::string_view code,
                const std::vector<SlotWrite>& records);

// Reads `records` lines of a text section of fixed length; missing lines read as blanks.
// Lines come back at full width (78 characters).
std::vector<std::string> readText(platform::Table& carac, int company, std::string_view code,
                                  int records);
// Reads every line of a list section, in the order added, until the key changes.
std::vector<std::string> readList(platform::Table& carac, int company, std::string_view code);
// Writes the lines of a text section in order.
void writeText(platform::Table& carac, int company, std::string_view code,
               const std::vector<std::string>& lines, WriteRules rules = {});

// Every section of one company whose code starts with `codePrefix` (all when empty), read in
// one pass over their stretch of the index (cheaper than a seek per section when most of them
// are wanted), by two-character code; each section's records in the order added, as
// readNumericList and readList give them.
template <typename T>
using CompanySections = std::map<std::string, std::vector<T>, std::less<>>;
CompanySections<SectionValues> readCompanyNumeric(platform::Table& datos, int company,
                                                  std::string_view codePrefix = {});
CompanySections<std::string> readCompanyLists(platform::Table& carac, int company,
                                              std::string_view codePrefix = {});
// The records of section `code` in what readCompany... gave; empty when it has none.
template <typename T>
const std::vector<T>& sectionOf(const CompanySections<T>& sections, std::string_view code) {
  static const std::vector<T> kNone;
  std::string key(code.substr(0, 2));
  key.resize(2, ' ');
  const auto it = sections.find(key);
  return it == sections.end() ? kNone : it->second;
}

}  // namespace mx::store
