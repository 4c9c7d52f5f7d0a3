// The state of its table an index describes, kept in bytes 488..511 of the index header page,
// which dBASE III leaves unused: the table's header date and record count, its file size and
// the time of its last change. An index whose stamp does not match its table, or that a writer
// left marked as being changed, is rebuilt from the table instead of being trusted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/ndx_page.h"

namespace mx::platform {

struct TableStamp {
  std::array<unsigned char, 3> date{};  // YY MM DD, as in the table header
  std::uint32_t count = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  // Read from an index: a writer marked it before changing the table and has not settled it
  // since (it died, or a write failed).
  bool changing = false;

  // What an index can be checked against while other copies run: the count and date that
  // appends change. Size and time of change are compared when an index is opened.
  bool sameRecords(const TableStamp& other) const {
    return date == other.date && count == other.count;
  }
  bool sameTable(const TableStamp& other) const {
    return sameRecords(other) && size == other.size && modified == other.modified;
  }
};

namespace ndx {

inline constexpr int kStampOffset = 488;
// The state byte: settled, or marked by a writer that changes the table and the index together.
inline constexpr int kStampStateOffset = kStampOffset + 2;
inline constexpr int kStampModifiedOffset = kStampOffset + 16;
inline constexpr unsigned char kStampSettled = 'S';
inline constexpr unsigned char kStampChanging = 'C';

// The stamp of a header page; nothing when the page has none (an index written by another
// tool). A page left with the change mark set reads as being changed.
std::optional<TableStamp> readStamp(const Page& page);
// Writes a settled stamp into a header page.
void writeStamp(Page& page, const TableStamp& stamp);
// The eight bytes of the time of change, as stored at kStampModifiedOffset.
std::array<unsigned char, 8> encodeModified(std::int64_t modified);

}  // namespace ndx
}  // namespace mx::platform
