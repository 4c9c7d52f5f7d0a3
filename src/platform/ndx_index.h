// dBASE III NDX index files: 512-byte pages, a B-tree of character or numeric keys.
// Equal keys are kept in record-number order. Safe for several processes on one file:
// writers hold an exclusive lock on the index file while they change it, readers a shared
// one while they walk it, and no page is kept between calls (only the key layout, fixed for
// the life of a file), so another process's committed change is seen by the next call. A
// rebuild replaces the file; objects holding the old one move to the new one on their next
// call. The header carries a stamp of the table state the entries describe (ndx_stamp.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table_error.h"

namespace mx::platform {

struct TableStamp;

// An index that cannot be used as it stands, though nothing in it is damaged: its file is no
// longer at its name, or it does not describe its table. The table reopens or rebuilds it and
// repeats the operation.
class IndexOutOfStep : public TableError {
 public:
  IndexOutOfStep(std::filesystem::path file, const std::string& what)
      : TableError(Kind::BadIndex, std::move(file), what) {}
};

enum class KeyType { Character, Numeric };

// A key as stored: for character indexes the key bytes (padded with blanks to the key
// length); for numeric indexes the 8 bytes of the IEEE double, made by numericKey().
std::string numericKey(double value);

struct IndexEntry {
  std::string key;
  std::uint32_t recno;
};

class NdxIndex {
 public:
  // Opens an existing index; throws TableError (BadIndex, NotFound, Io) when it cannot be read.
  static std::unique_ptr<NdxIndex> open(const std::filesystem::path& file);

  // Creates (or replaces) the index file from entries given in record order: the build sorts
  // them by key, equal keys by record number. keyLength is the character key width (ignored
  // for numeric keys, which are 8 bytes). The file is written whole under a temporary name
  // and renamed into place, so a crash never leaves half an index.
  // With a stamp, the new file says it describes that state of its table.
  static std::unique_ptr<NdxIndex> build(const std::filesystem::path& file,
                                         const std::string& expression, KeyType type, int keyLength,
                                         std::vector<IndexEntry> entries,
                                         const TableStamp* stamp = nullptr);

  ~NdxIndex();
  NdxIndex(const NdxIndex&) = delete;
  NdxIndex& operator=(const NdxIndex&) = delete;

  const std::string& expression() const;
  KeyType keyType() const;
  int keyLength() const;
  const std::filesystem::path& path() const;

  // Adds an entry after every entry of an equal key with a lower record number. With a stamp,
  // the header then says the index describes that table state.
  void insert(std::string_view key, std::uint32_t recno, const TableStamp* stamp = nullptr);
  // Removes the entry (key, recno); does nothing when it is absent.
  void remove(std::string_view key, std::uint32_t recno);
  // Moves record recno from oldKey to newKey in one change, then stamps the header.
  void rekey(std::string_view oldKey, std::string_view newKey, std::uint32_t recno,
             const TableStamp& stamp);

  // The table state the header says the index describes; nothing when it has no stamp.
  std::optional<TableStamp> stamp();
  // Marks the stamp as being changed, before the table changes what the index describes. The
  // caller is the only writer of the index (it holds the table's rebuild lock).
  void markChanging();
  // Records a later time of change in a settled stamp whose date, count and size still match
  // the table's state now(), read under the index's write lock.
  void refreshModified(const std::function<TableStamp()>& now);
  // Called with the stamp each time a call reads the header; a false answer throws
  // IndexOutOfStep. Tables use it to check the index against their count.
  void watch(std::function<bool(const std::optional<TableStamp>&)> describesTable);

  // Cursor. Every move returns the record number of the entry it lands on, or nothing when it
  // runs off either end. The cursor remembers its entry as (key, recno), so moves stay right
  // while other processes insert and remove entries.
  //
  // seek: first entry whose key starts with the prefix (character keys; a prefix shorter than
  // the key length matches on its own length) or equals the number (numeric keys, an 8-byte
  // numericKey). When none matches the cursor stands where the prefix would go, and nothing
  // is returned.
  std::optional<std::uint32_t> seek(std::string_view prefix);
  std::optional<std::uint32_t> first();
  std::optional<std::uint32_t> last();
  std::optional<std::uint32_t> next();
  std::optional<std::uint32_t> prev();
  // Places the cursor on (key, recno), as if reached by moving; false when that entry is absent.
  bool position(std::string_view key, std::uint32_t recno);

  // Every entry in index order (for checks, rebuilds and tests).
  std::vector<IndexEntry> entries();

 private:
  struct Impl;
  explicit NdxIndex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mx::platform
