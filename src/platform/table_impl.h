// The state behind a Table: the open file, its layout, the cursor and the locks held; shared by
// the files that implement the table's operations.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/dbf_header.h"
#include "platform/key_expression.h"
#include "platform/ndx_index.h"
#include "platform/ndx_stamp.h"
#include "platform/table.h"

namespace mx::platform {

struct Table::Impl {
  std::filesystem::path path;
  int fd = -1;
  DbfLayout layout;  // count is not kept: it is read afresh from the file
  // The count as last read. An append raises the count before it enters the index, so an
  // index entry at or below a count once read names a whole record without reading it again.
  mutable std::uint32_t countSeen = 0;

  // Cursor: the record in `record` (blanks on the phantom record at EOF or BOF).
  std::string record;
  std::uint32_t recno = 1;
  bool atEof = true;
  bool atBof = true;
  bool found = false;

  std::set<std::uint32_t> recordLocks;
  bool tableLock = false;

  std::unique_ptr<NdxIndex> index;
  std::optional<KeyExpression> key;
  // The index cursor stands on the current record (it was reached through the index and its
  // key has not changed since).
  bool indexOnRecord = false;
  // Writes since the index stamp last recorded the table's time of change.
  bool stampBehind = false;

  // The append lock, held by every change of what the index describes (appends, key writes,
  // rebuilds) and by every check of the index against the table: while it is held the index
  // and the table are in step, unless a writer died or another tool changed the table.
  class ChangeLock {
   public:
    explicit ChangeLock(const Impl& table);
    ~ChangeLock();
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

   private:
    const Impl& table_;
  };
  // While the change lock is held no other copy changes the header's date and count: once
  // read or written under it they are known without reading them again.
  mutable int changeLocksHeld = 0;
  mutable std::optional<std::string> dateAndCountHeld;
  // The header's date and count (seven bytes), read or as known under the change lock.
  std::string readDateAndCount() const;
  // Writes the header's date and count.
  void writeDateAndCount(const std::string& bytes) const;

  ~Impl();
  [[noreturn]] void fail(TableError::Kind kind, const std::string& what) const;
  [[noreturn]] void failIo(const std::string& doing) const;

  std::uint32_t readCount() const;
  // The table's header date and count (one read), and with `whole` its size and time of
  // change (one stat).
  TableStamp readState(bool whole = true) const;
  // Reads record n (1..count) into `out`; TableError Truncated when the file ends first.
  void readRecord(std::uint32_t n, std::string& out) const;
  void writeAt(off_t offset, std::string_view bytes) const;
  off_t recordOffset(std::uint32_t n) const {
    return off_t(layout.headerLength) + off_t(n - 1) * off_t(layout.recordLength);
  }
  bool isDeleted(const std::string& rec) const { return !rec.empty() && rec[0] == '*'; }
  // Makes record n current (reading it); false when it is hidden as deleted.
  bool land(std::uint32_t n);
  void toPhantom(bool eof, bool bof);
  bool mayWrite(std::uint32_t n) const { return tableLock || recordLocks.count(n) > 0; }
  // Where a field lies in the record, checking the number and, when given, the type.
  const FieldDef& field(int number) const;
  void checkWritable(int number, FieldType type) const;
  // The stored bytes of a field of the current record; with a type, the field must have it.
  std::string_view stored(int number, std::optional<FieldType> type) const;
  // Writes one field of the current record and keeps the index in step.
  void writeField(int number, const std::string& stored);
  // Writes the deletion flag of the current record.
  void writeFlag(char flag);
  // Appends a record (flag byte and fields) under the append lock; it becomes current and
  // locked by this table, and enters the index.
  void appendRecord(const std::string& rec);

  // Index side, in table_index.cpp.
  // Opens a change of the attached index in `change`; the caller holds the change lock. An
  // index out of step with the table (left midway by a writer that stopped, another tool
  // changed the table, its file gone) is rebuilt from the table first.
  void openChange(std::optional<NdxIndex::Change>& change);
  // Writes the index afresh from every record of the table; the caller holds the change lock.
  void rebuildIndex(std::filesystem::path file, KeyExpression expression);
  // Makes `index` the file at its name, checked against the table under the change lock
  // (against everything the stamp holds when `whole`), rebuilt when it does not describe it.
  void settleIndex(bool whole);
  // Uses a newly opened index: its stamp is checked on every header it reads.
  void useIndex(std::unique_ptr<NdxIndex> opened);
  // Records the time of the table's last change in the stamp after writes the index does not
  // see (fields outside the key, deletion flags). Never throws: a stamp left behind only makes
  // the next copy that opens the index rebuild it. Releasing locks refreshes it at most once
  // per kStampRefreshInterval, so that a run of saves (an import, a maintenance pass) does not
  // pay for it at every record; a flush and closing the table refresh it whenever it is behind.
  enum class Refresh { WhenDue, Now };
  static constexpr std::chrono::milliseconds kStampRefreshInterval{250};
  void refreshStamp(Refresh when) noexcept;
  std::chrono::steady_clock::time_point stampRefreshed{};
  // Runs a move through the index; an index found out of step (or left midway by a writer
  // that stopped) is settled (reopened or rebuilt) and the move made again from where it
  // started.
  template <typename Move>
  auto indexed(Move move) -> decltype(move());
  // Makes record n current when reached through the index; false when hidden as deleted.
  bool landIndexed(std::uint32_t n);
  void indexedMove(bool top);
  void indexedSkip(long count);
  void indexedSkipOnce(long count);
  void placeIndexCursor();
};

template <typename Move>
auto Table::Impl::indexed(Move move) -> decltype(move()) {
  const std::string savedRecord = record;
  const std::uint32_t savedRecno = recno;
  const bool savedEof = atEof, savedBof = atBof, savedFound = found;
  for (int attempt = 1;; ++attempt) {
    try {
      return move();
    } catch (const IndexOutOfStep&) {
      if (attempt == 10) throw;
      record = savedRecord;
      recno = savedRecno;
      atEof = savedEof;
      atBof = savedBof;
      found = savedFound;
      indexOnRecord = false;
      settleIndex(false);
    }
  }
}

}  // namespace mx::platform
