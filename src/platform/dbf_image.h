// A whole dBASE III table held in memory: read at once from a file, or built record by record
// and written out whole. For transfers that make a complete new table in one go (the
// previous-year import), where a record-at-a-time engine would write each field separately.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/dbf_header.h"
#include "platform/table.h"

namespace mx::platform {

class DbfImage {
 public:
  // Reads and checks a whole table file (any letter case of its name). TableError NotFound,
  // BadHeader, Truncated or Io.
  static DbfImage read(const std::filesystem::path& file);
  // An empty table of these fields (checked: TableError BadArgument).
  explicit DbfImage(const std::vector<FieldDef>& fields);

  const DbfLayout& layout() const { return layout_; }
  const std::vector<FieldDef>& fields() const { return layout_.fields; }
  std::uint32_t count() const { return layout_.count; }
  // 1-based field number of a name (any letter case); 0 when there is none.
  int fieldNumber(std::string_view name) const;

  // Record n (1-based), flag byte first, as stored.
  std::string_view record(std::uint32_t n) const;
  bool deleted(std::uint32_t n) const { return record(n)[0] == '*'; }
  // The stored bytes of a field of record n.
  std::string_view field(std::uint32_t n, int number) const;
  // Overwrites a field of record n with bytes already of its width (encodeText,
  // encodeNumber...); TableError BadArgument when the width differs.
  void set(std::uint32_t n, int number, std::string_view stored);
  // Appends a blank record (not deleted) and returns its number.
  std::uint32_t appendBlank();

  // The whole file: the header dated `changed` with the record count, the records, and the
  // end-of-file byte.
  std::string bytes(Date changed) const;

 private:
  DbfImage() = default;
  std::filesystem::path file_;
  DbfLayout layout_;
  std::string records_;
};

}  // namespace mx::platform
