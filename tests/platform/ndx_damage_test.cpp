// Damaged index files: every way of reading or changing them ends in TableError BadIndex,
// never a crash, a hang or an endless walk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ndx_index.h"

namespace fs = std::filesystem;
using mx::platform::IndexEntry;
using mx::platform::KeyType;
using mx::platform::NdxIndex;
using mx::platform::TableError;

namespace {

// The index under test: 200 section keys, key length 5, 31 keys a page, so seven leaves
// (pages 1 to 7) under one interior root (page 8); 9 pages in all.
constexpr std::uint32_t kRoot = 8;

std::string readAll(const fs::path& file) {
  // Reads or writes the whole file as raw bytes so the cases can edit a byte copy.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes v low byte first into four bytes of the copy; put16 does the same with two.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
// Offset of item i of page p (child word first, then record number, then key).
std::size_t item(std::uint32_t page, std::uint32_t i) {
  // Each page is 512 bytes; its first 4 hold the key count, so items start at offset 4 and are 16
  // bytes apart.
  return page * 512 + 4 + i * 16;
}

// Uses the index every way a program would; returns the kind of the first error.
std::optional<TableError::Kind> exercise(const fs::path& file) {
  try {
    auto ix = NdxIndex::open(file);
    ix->seek("  5");
    int steps = 0;
    for (auto r = ix->first(); r && steps < 10000; r = ix->next()) ++steps;
    for (auto r = ix->last(); r && steps < 20000; r = ix->prev()) ++steps;
    ix->entries();
    ix->insert("  1ZZ", 999);
    ix->remove("  2B ", 2);
    ix->entries();
  } catch (const TableError& e) {
    return e.kind();
  }
  return std::nullopt;
}

TEST(NdxDamage, EveryDamagedFileGivesBadIndex) {
  // The folder name carries the process id so concurrent runs do not share files, and it is
  // cleared first in case a run left it behind.
  fs::path dir = fs::temp_directory_path() / ("ndx_damage_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path file = dir / "X.NDX";
  std::vector<IndexEntry> entries;
  for (std::uint32_t r = 1; r <= 200; ++r) {
    char key[8];
    // Keys are the record number right-aligned in three places plus "PE" for odd and "B " for even
    // records, so 1 gives "  1PE" and 2 gives "  2B ".
    std::snprintf(key, sizeof key, "%3u%s", r, r % 2 ? "PE" : "B ");
    entries.push_back({key, r});
  }
  NdxIndex::build(file, "str(EMPRESA)+APARTADO", KeyType::Character, 5, entries);
  const std::string good = readAll(file);
  // The undamaged file must be 9 pages and pass every operation, so a later BadIndex can only come
  // from the damage.
  ASSERT_EQ(good.size(), 9u * 512);
  ASSERT_EQ(exercise(file), std::nullopt);

  // Header fields edited: root page at offset 0, page count at 4, key length at 12, keys per page
  // at 14, key type at 16 and item size at 18. Some cases change a second field so only the
  // intended rule is broken. A key length of 101 also sets item size 112, and a root of 50 comes
  // with a page count of 100 so the root lies past the file's bytes. "~~~~~" sorts after every
  // digit key, and swapping the root's first two children puts leaves out of order.
  struct Case {
    const char* what;
    void (*damage)(std::string&);
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }},
      {"header cut short", [](std::string& b) { b.resize(100); }},
      {"pages cut off", [](std::string& b) { b.resize(3 * 512); }},
      {"last page cut short", [](std::string& b) { b.resize(b.size() - 10); }},
      {"root page 0", [](std::string& b) { put32(b, 0, 0); }},
      {"root at the page count", [](std::string& b) { put32(b, 0, 9); }},
      {"root beyond the file", [](std::string& b) { put32(b, 0, 50), put32(b, 4, 100); }},
      {"page count below two", [](std::string& b) { put32(b, 4, 1); }},
      {"key length 0", [](std::string& b) { put16(b, 12, 0); }},
      {"key length over 100", [](std::string& b) { put16(b, 12, 101), put16(b, 18, 112); }},
      {"item size not the key's", [](std::string& b) { put16(b, 18, 20); }},
      {"no keys per page", [](std::string& b) { put16(b, 14, 0); }},
      {"more keys per page than fit", [](std::string& b) { put16(b, 14, 40); }},
      {"unknown key type", [](std::string& b) { put16(b, 16, 2); }},
      {"numeric key of length 5", [](std::string& b) { put16(b, 16, 1); }},
      {"root count beyond capacity", [](std::string& b) { put32(b, kRoot * 512, 1000); }},
      {"leaf count beyond capacity", [](std::string& b) { put32(b, 512, 32); }},
      {"root is its own child", [](std::string& b) { put32(b, item(kRoot, 0), kRoot); }},
      {"leaf points back to the root", [](std::string& b) { put32(b, item(1, 0), kRoot); }},
      {"missing child", [](std::string& b) { put32(b, item(kRoot, 1), 0); }},
      {"child at the page count", [](std::string& b) { put32(b, item(kRoot, 2), 9); }},
      {"child beyond the file",
       [](std::string& b) { put32(b, 4, 20), put32(b, item(kRoot, 2), 15); }},
      {"child pointing at the header", [](std::string& b) { put32(b, item(kRoot, 6), 0); }},
      {"two children share a page", [](std::string& b) { put32(b, item(kRoot, 1), 1); }},
      {"keys out of order in a leaf",
       [](std::string& b) { b.replace(item(1, 0) + 8, 5, "~~~~~"); }},
      {"leaves out of order",
       [](std::string& b) { put32(b, item(kRoot, 0), 2), put32(b, item(kRoot, 1), 1); }},
  };
  for (const auto& c : cases) {
    // Each case starts from the good bytes, so damages never pile up.
    std::string bytes = good;
    c.damage(bytes);
    writeAll(file, bytes);
    EXPECT_EQ(exercise(file), TableError::Kind::BadIndex) << c.what;
  }
  // Removes the folder and the index file it holds.
  fs::remove_all(dir);
}

}  // namespace
