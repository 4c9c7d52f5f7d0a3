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

// The index was left in the middle of a change (the program changing it was killed, or a
// write failed): it no longer says reliably what its table holds and must be rebuilt, as any
// index out of step with its table is.
class IndexInterrupted : public IndexOutOfStep {
 public:
  explicit IndexInterrupted(const std::filesystem::path& file)
      : IndexOutOfStep(file, "a change of the index was cut short") {}
};

struct IndexEntry {
  std::string key;
  std::uint32_t recno;
};

class NdxIndex {
 public:
  // Opens an existing index; throws TableError (BadIndex, NotFound, Io) when it cannot be read.
  // An index left marked midway through a change opens; its stamp() then reads as changing.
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
  // Moves record recno from oldKey to newKey in one Change, whose commit stamps the header.
  void rekey(std::string_view oldKey, std::string_view newKey, std::uint32_t recno,
             const TableStamp& stamp);

  // The table state the header says the index describes; nothing when it has no stamp.
  std::optional<TableStamp> stamp();
  // Records a later time of change in a settled stamp whose date, count and size still match
  // the table's state now(), read under the index's write lock.
  void refreshModified(const std::function<TableStamp()>& now);
  // Called with the stamp each time a call reads the header; a false answer throws
  // IndexOutOfStep. Tables use it to check the index against their count. A header left marked
  // midway through a change throws IndexInterrupted (an IndexOutOfStep) before the call.
  void watch(std::function<bool(const std::optional<TableStamp>&)> describesTable);

  // A change of the index, and of the table records it describes, that other copies see
  // whole. While it lives it holds the index's exclusive lock. Before its first write the
  // header page carries this copy's change mark (its owner token, see ndx::File::owner); the
  // mark stays through later changes and is cleared when the copy closes the index, so a
  // change writes the header only when its root, page count or stamp moves. A mark found by
  // anyone holding the lock is sound while the copy that set it runs (its changes are then
  // finished); one whose copy died, or gave its token up because a change stopped midway (a
  // write failed), was left midway: every use of the index then throws IndexInterrupted until
  // it is rebuilt from its table. Opening one throws IndexInterrupted in that case, and
  // IndexOutOfStep when its stamp does not describe the table; the table writes of the change
  // go between opening and the first insert or remove.
  class Change {
   public:
    explicit Change(NdxIndex& index);
    // Releases the lock; a change neither committed nor cancelled gives the copy's token up,
    // so that its mark reads as interrupted.
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Sets the mark; insert and remove set it too when it is not yet set.
    void mark();
    void insert(std::string_view key, std::uint32_t recno);
    void remove(std::string_view key, std::uint32_t recno);
    // Ends the change; the header is written when the root or page count moved, or with a
    // stamp, which it then records.
    void commit(const TableStamp* stamp = nullptr);
    // Ends a change whose table writes were undone before any index page was written. After
    // an index page was written the change counts as stopped midway.
    void cancel();

   private:
    struct State;
    std::unique_ptr<State> s_;
  };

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
  // Every entry whose key starts with the prefix (character keys), in order, read under one
  // lock: a stretch of the index for the price of one search, where stepping would lock and
  // read a page per entry. The cursor stays where it was.
  std::vector<IndexEntry> entriesWithPrefix(std::string_view prefix);

 private:
  struct Impl;
  explicit NdxIndex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace mx::platform
