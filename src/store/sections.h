// Section records of a company: the numeric sections of SOCDATOS (70 value slots per record)
// and the text sections of SOCCARAC (one 78-character line per record), found by the key
// "company number right-aligned in three + two-character code". A section that was never
// saved reads as zeros or blanks; a write locks each record in turn and adds the missing ones.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"
#include "store/tables.h"

namespace mx::store {

// The value slots of one SOCDATOS record; slot k (1-based) is values[k - 1].
using SectionValues = std::array<double, kValueSlots>;

// "  7" for company 7: the prefix that finds a company's first section record.
std::string companyKey(int company);
// "  7B " for company 7, section "B ": the key of one section.
std::string sectionKey(int company, std::string_view code);

// Reads `records` records of a numeric section, values rounded to cents. Records the
// section does not have (or all, when it was never saved) read as zeros.
std::vector<SectionValues> readNumeric(platform::Table& datos, int company, std::string_view code,
                                       int records);
// Reads every record of a numeric section, in the order added, until the key changes; values
// rounded to cents. Empty when the section was never saved.
std::vector<SectionValues> readNumericList(platform::Table& datos, int company,
                                           std::string_view code);
// Writes the records of a numeric section in order: each existing record of the section is
// locked and overwritten (recalled first when it is a deleted record, reached while deleted
// records are visible), a missing one is appended with its key; every lock is released at the
// end. Waits for other users' locks without limit.
void writeNumeric(platform::Table& datos, int company, std::string_view code,
                  const std::vector<SectionValues>& records);

// Reads `records` lines of a text section of fixed length; missing lines read as blanks.
// Lines come back at full width (78 characters).
std::vector<std::string> readText(platform::Table& carac, int company, std::string_view code,
                                  int records);
// Reads every line of a list section, in the order added, until the key changes.
std::vector<std::string> readList(platform::Table& carac, int company, std::string_view code);
// Writes the lines of a text section in order, as writeNumeric does.
void writeText(platform::Table& carac, int company, std::string_view code,
               const std::vector<std::string>& lines);

}  // namespace mx::store
