// The bytes of NDX index pages: the header page (root, page count, key sizes, expression)
// and node pages (a count, then items of child page, record number and key), with the key
// order of character and numeric indexes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/ndx_index.h"

namespace mx::platform::ndx {

constexpr int kPageSize = 512;
constexpr int kExpressionOffset = 24;
// The expression and its terminating zero end before byte 472; the bytes from there to the end
// of the header page hold this engine's marks, which other readers leave alone.
constexpr int kExpressionEnd = 472;
constexpr int kMaxKeyLength = 100;
// The first eight of those bytes name the copy that set the change mark (its owner token, see
// File::owner), and the next eight hold the mark: set by a copy from its first change of the
// index (and of the table it describes) until it closes the index, zeros otherwise. The
// table's stamp follows at 488.
constexpr int kChangeOwnerOffset = kExpressionEnd;
constexpr int kChangeMarkOffset = kChangeOwnerOffset + 8;
constexpr int kChangeMarkLength = 8;
inline constexpr unsigned char kChangeMark[kChangeMarkLength] = {'M', 'X', 'C', 'H',
                                                                 'A', 'N', 'G', 'E'};
// No sound tree is deeper than this: a level is added only when the root splits, every split
// leaves two pages of at least two keys, and record numbers are 32 bits. A deeper descent
// means a cycle or damage.
constexpr int kMaxDepth = 40;

using Page = std::array<unsigned char, kPageSize>;

inline std::uint32_t get32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline void put32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
inline std::uint16_t get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline void put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The fixed facts of one index file, from its header page.
struct Layout {
  KeyType type = KeyType::Character;
  int keyLength = 0;
  int itemSize = 0;
  int keysPerPage = 0;
};

// Item size and keys per page for a key length. Keys per page leaves room for the count, the
// trailing child pointer of interior nodes and a spare word other readers expect.
Layout makeLayout(KeyType type, int keyLength);

struct Header {
  std::uint32_t root = 0;
  std::uint32_t pages = 0;  // pages in use, the header included: the next free page number
  Layout layout;
  std::string expression;
  bool changing = false;          // the change mark is set
  std::uint64_t changeOwner = 0;  // and the token of the copy that set it
};

// Sets the change mark of the copy with the owner token in a header page, or clears it (owner
// zero).
void setChangeMark(Page& page, std::uint64_t owner);

// Decodes and checks the header page; throws TableError BadIndex naming what is wrong.
Header decodeHeader(const Page& page, const std::filesystem::path& file);
void encodeHeader(const Header& header, Page& page);

// Node pages. Item i sits at 4 + i * itemSize: child page, record number, key bytes. Interior
// nodes carry count + 1 children, the last one in the child word of item `count`.
class Node {
 public:
  Node(unsigned char* page, const Layout& layout) : p_(page), l_(&layout) {}
  std::uint32_t count() const { return get32(p_); }
  void setCount(std::uint32_t n) { put32(p_, n); }
  bool leaf() const { return child(0) == 0; }
  std::uint32_t child(std::uint32_t i) const { return get32(item(i)); }
  std::uint32_t recno(std::uint32_t i) const { return get32(item(i) + 4); }
  const unsigned char* key(std::uint32_t i) const { return item(i) + 8; }
  void setChild(std::uint32_t i, std::uint32_t page) { put32(item(i), page); }
  void set(std::uint32_t i, std::uint32_t child, std::uint32_t recno, const unsigned char* key);
  // Opens a gap of one item at i (items i.. and the trailing child move up one place).
  void openGap(std::uint32_t i);
  // Closes the item at i (items i+1.. and the trailing child move down one place).
  void closeGap(std::uint32_t i);
  unsigned char* item(std::uint32_t i) const { return p_ + 4 + i * l_->itemSize; }

 private:
  unsigned char* p_;
  const Layout* l_;
};

// Order of keys: bytes for character keys; numbers for numeric keys, NaN above every number so
// that the order stays total even on damaged bytes.
int compareKeys(const Layout& layout, const unsigned char* a, const unsigned char* b);

// An entry to search for: key bytes of the full key length and a record number.
struct Probe {
  const unsigned char* key;
  std::uint32_t recno;
};

inline int compareEntry(const Layout& layout, const unsigned char* key, std::uint32_t recno,
                        const Probe& probe) {
  int c = compareKeys(layout, key, probe.key);
  if (c != 0) return c;
  return recno < probe.recno ? -1 : recno > probe.recno ? 1 : 0;
}

}  // namespace mx::platform::ndx
