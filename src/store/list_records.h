// The records of a list section (any number of SOCCARAC lines under one key, in the order
// added): read with their record numbers and deletion marks, and written back over the same
// records, so that a list never grows the table by more than its longest version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"

namespace mx::store {

struct ListRecord {
  std::uint32_t recno = 0;
  std::string text;  // TEXTO at full width
  bool deleted = false;
};

// Every record of the list, deleted ones included, whatever the deleted-record filter says.
std::vector<ListRecord> readListRecords(platform::Table& carac, int company, std::string_view code);

// Writes the lines in order over the list's own records (a deleted one is recalled), appends
// a record with the key when they are used up, and marks deleted the records left over:
// the section writer with deleted records reused whatever the filter says and the surplus
// deleted.
void writeList(platform::Table& carac, int company, std::string_view code,
               const std::vector<std::string>& lines);

}  // namespace mx::store
