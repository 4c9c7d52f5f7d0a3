/*
 * Encodes and decodes an index's header page, checking its fields against one another when read,
 * and edits node items in place through Node, which works directly on a caller's page buffer.
 * compareKeys gives the order that every search and split relies on.
 */
#include "platform/ndx_page.h"

#include <cmath>

#include "platform/table_error.h"

namespace mx::platform::ndx {

Layout makeLayout(KeyType type, int keyLength) {
  Layout l;
  l.type = type;
  l.keyLength = type == KeyType::Numeric ? 8 : keyLength;
  // Eight bytes of child and record number plus the key, rounded up to four: a 10-byte key gives
  // 20 bytes and (512 - 16) / 20 = 24 keys per page; a numeric key gives 16 bytes and 31 keys.
  l.itemSize = (8 + l.keyLength + 3) / 4 * 4;
  l.keysPerPage = (kPageSize - 16) / l.itemSize;
  return l;
}

Header decodeHeader(const Page& page, const std::filesystem::path& file) {
  auto bad = [&](const std::string& what) {
    return TableError(TableError::Kind::BadIndex, file, what);
  };
  Header h;
  h.root = get32(&page[0]);
  h.pages = get32(&page[4]);
  int keyLength = get16(&page[12]);
  int keysPerPage = get16(&page[14]);
  int type = get16(&page[16]);
  int itemSize = get16(&page[18]);
  if (type != 0 && type != 1) throw bad("unknown key type " + std::to_string(type));
  if (keyLength < 1 || keyLength > kMaxKeyLength)
    throw bad("key length " + std::to_string(keyLength) + " out of range");
  if (type == 1 && keyLength != 8) throw bad("numeric key length is not 8");
  Layout& l = h.layout;
  l.type = type == 1 ? KeyType::Numeric : KeyType::Character;
  l.keyLength = keyLength;
  l.itemSize = itemSize;
  l.keysPerPage = keysPerPage;
  if (itemSize != (8 + keyLength + 3) / 4 * 4)
    throw bad("key item size " + std::to_string(itemSize) + " does not match key length");
  // The count word, keysPerPage items and the trailing child word must all fit in one page.
  if (keysPerPage < 2 || 8 + keysPerPage * itemSize > kPageSize)
    throw bad("keys per page " + std::to_string(keysPerPage) + " out of range");
  // Page 0 is the header, so the root must lie in 1..pages-1.
  if (h.pages < 2) throw bad("page count " + std::to_string(h.pages) + " too small");
  if (h.root < 1 || h.root >= h.pages)
    throw bad("root page " + std::to_string(h.root) + " out of range");
  const char* expr = reinterpret_cast<const char*>(&page[kExpressionOffset]);
  h.expression.assign(expr, strnlen(expr, kExpressionEnd - kExpressionOffset));
  while (!h.expression.empty() && h.expression.back() == ' ') h.expression.pop_back();
  // The owner token is read only when the mark is set, low byte first, as setChangeMark writes it.
  h.changing = std::memcmp(&page[kChangeMarkOffset], kChangeMark, kChangeMarkLength) == 0;
  if (h.changing)
    for (int i = 7; i >= 0; --i)
      h.changeOwner = h.changeOwner << 8 | page[static_cast<std::size_t>(kChangeOwnerOffset + i)];
  return h;
}

void encodeHeader(const Header& h, Page& page) {
  // Zeroing first also clears the change mark, the owner and any stamp, so those must be set again
  // afterwards.
  page.fill(0);
  put32(&page[0], h.root);
  put32(&page[4], h.pages);
  put16(&page[12], static_cast<std::uint16_t>(h.layout.keyLength));
  put16(&page[14], static_cast<std::uint16_t>(h.layout.keysPerPage));
  put16(&page[16], h.layout.type == KeyType::Numeric ? 1 : 0);
  put16(&page[18], static_cast<std::uint16_t>(h.layout.itemSize));
  // At most 447 bytes are copied, which leaves a terminating zero before byte 472.
  std::size_t n =
      std::min<std::size_t>(h.expression.size(), kExpressionEnd - kExpressionOffset - 1);
  std::memcpy(&page[kExpressionOffset], h.expression.data(), n);
}

void setChangeMark(Page& page, std::uint64_t owner) {
  for (int i = 0; i < 8; ++i)
    page[static_cast<std::size_t>(kChangeOwnerOffset + i)] =
        static_cast<unsigned char>(owner >> (8 * i));
  if (owner != 0)
    std::memcpy(&page[kChangeMarkOffset], kChangeMark, kChangeMarkLength);
  else
    std::memset(&page[kChangeMarkOffset], 0, kChangeMarkLength);
}

void Node::set(std::uint32_t i, std::uint32_t child, std::uint32_t recno,
               const unsigned char* key) {
  unsigned char* p = item(i);
  put32(p, child);
  put32(p + 4, recno);
  std::memcpy(p + 8, key, static_cast<std::size_t>(l_->keyLength));
  // Padding after the key is zeroed: two bytes for a 10-byte key in a 20-byte item.
  std::memset(p + 8 + l_->keyLength, 0, static_cast<std::size_t>(l_->itemSize - 8 - l_->keyLength));
}

// The moved bytes end at the child word of item n + 1, which may lie past a full page; insertUp
// uses a double-size buffer for that reason.
void Node::openGap(std::uint32_t i) {
  std::uint32_t n = count();
  // Items i..n-1 plus the trailing child word move up one item.
  std::memmove(item(i + 1), item(i), (n - i) * l_->itemSize + 4);
}

void Node::closeGap(std::uint32_t i) {
  std::uint32_t n = count();
  // Count is left unchanged; callers lower it and clear the stale bytes at the end.
  std::memmove(item(i), item(i + 1), (n - i - 1) * l_->itemSize + 4);
}

int compareKeys(const Layout& layout, const unsigned char* a, const unsigned char* b) {
  if (layout.type == KeyType::Character) {
    int c = std::memcmp(a, b, static_cast<std::size_t>(layout.keyLength));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  double x, y;
  std::memcpy(&x, a, 8);
  std::memcpy(&y, b, 8);
  bool nx = std::isnan(x), ny = std::isnan(y);
  // NaN equals NaN and sorts above every number; numeric keys are doubles in host byte order.
  if (nx || ny) return nx == ny ? 0 : nx ? 1 : -1;
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace mx::platform::ndx
