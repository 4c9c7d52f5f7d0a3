/*
 * Reads and writes the table stamp kept from byte 488 of an index header page, with every
 * multi-byte field stored little-endian through getLe and putLe.
 */
#include "platform/ndx_stamp.h"

#include <cstring>

namespace mx::platform::ndx {
namespace {
constexpr unsigned char kTag[2] = {'M', 'X'};

std::uint64_t getLe(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  // Bytes are taken from the highest down, so p[0] ends up lowest.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}
void putLe(unsigned char* p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

// Layout from kStampOffset: tag "MX", state, date (3), count (4), size (6), spare (2),
// time of change (8).
std::optional<TableStamp> readStamp(const Page& page) {
  const unsigned char* p = &page[kStampOffset];
  // A missing tag or an unknown state byte yields no stamp rather than an error.
  if (p[0] != kTag[0] || p[1] != kTag[1]) return std::nullopt;
  if (p[2] != kStampSettled && p[2] != kStampChanging) return std::nullopt;
  TableStamp s;
  // Either the state byte or the header's own change mark counts as an unsettled writer.
  s.changing = p[2] == kStampChanging ||
               std::memcmp(&page[kChangeMarkOffset], kChangeMark, kChangeMarkLength) == 0;
  s.date = {p[3], p[4], p[5]};
  s.count = static_cast<std::uint32_t>(getLe(p + 6, 4));
  s.size = getLe(p + 10, 6);
  s.modified = static_cast<std::int64_t>(getLe(p + 16, 8));
  return s;
}

void writeStamp(Page& page, const TableStamp& s) {
  unsigned char* p = &page[kStampOffset];
  p[0] = kTag[0];
  p[1] = kTag[1];
  // The state written is always settled; an unsettled state is carried by the header's change mark
  // instead.
  p[2] = kStampSettled;
  p[3] = s.date[0];
  p[4] = s.date[1];
  p[5] = s.date[2];
  putLe(p + 6, s.count, 4);
  putLe(p + 10, s.size, 6);
  p[14] = p[15] = 0;
  putLe(p + 16, static_cast<std::uint64_t>(s.modified), 8);
}

// These are exactly the bytes writeStamp puts at offset 16 of the stamp.
std::array<unsigned char, 8> encodeModified(std::int64_t modified) {
  std::array<unsigned char, 8> b{};
  putLe(b.data(), static_cast<std::uint64_t>(modified), 8);
  return b;
}

}  // namespace mx::platform::ndx
