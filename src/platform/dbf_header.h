// The header of a dBASE III table: version, date of last change, record count, header and
// record sizes and the 32-byte field descriptors; read with every check a damaged file needs,
// and written for new tables.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/table.h"

namespace mx::platform {

struct DbfLayout {
  std::vector<FieldDef> fields;
  std::vector<int> offsets;  // where each field starts in a record (the deletion flag is byte 0)
  std::uint32_t headerLength = 0;
  std::uint32_t recordLength = 0;
  std::uint32_t count = 0;
};

inline constexpr off_t kDateOffset = 1;   // YY MM DD of the last change, then the count
inline constexpr off_t kCountOffset = 4;  // record count, 32 bits little-endian
inline constexpr char kEndOfFile = 0x1A;

// The header size recorded in the first 32 bytes (offsets 8 and 9).
std::uint32_t headerLengthOf(std::string_view first32);
// Checks and decodes a whole header; fileSize is the length of the file it came from, which
// must hold every record the count announces. Throws TableError BadHeader or Truncated.
DbfLayout parseDbfHeader(std::string_view header, std::uint64_t fileSize,
                         const std::filesystem::path& file);
// Reads and checks the header of an open table file.
DbfLayout readDbfHeader(int fd, const std::filesystem::path& file);

// Checks the definitions of a new table (names, types, widths); TableError BadArgument.
void checkFieldDefs(const std::vector<FieldDef>& fields, const std::filesystem::path& file);
// The header of a table of these fields holding `count` records, changed on `date`.
std::string encodeDbfHeader(const std::vector<FieldDef>& fields, std::uint32_t count, Date date);
// The seven bytes at kDateOffset: the date of the change and the record count.
std::string encodeDateAndCount(Date date, std::uint32_t count);
// The record count from its last four bytes (or from the four bytes at kCountOffset).
std::uint32_t decodeCount(std::string_view dateAndCount);

}  // namespace mx::platform
