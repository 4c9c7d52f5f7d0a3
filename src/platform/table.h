// dBASE III tables opened shared, each with at most one NDX index, used through a cursor the
// way the program's routines expect: seek a key prefix, step, read and write fields, append,
// mark deleted, lock records. Several processes may use one table at once: nothing is cached
// between calls (another process's committed write is seen by the next seek, skip or go-to),
// appends and index updates are serialised between processes, and records and the whole
// table are locked with open-file-description locks at the xBase offsets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/decimal.h"
#include "platform/money.h"
#include "platform/ndx_index.h"
#include "platform/table_error.h"

namespace mx::platform {

enum class FieldType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

struct FieldDef {
  std::string name;  // at most 10 characters, upper case
  FieldType type;
  int length;        // C: 1..254, N: 1..19, D: 8, L: 1
  int decimals = 0;  // N only
};

class Table {
 public:
  // Opens an existing table shared; the name is matched without regard to letter case.
  // Throws TableError (NotFound, BadHeader, Truncated, Io).
  static std::unique_ptr<Table> open(const std::filesystem::path& file);
  // Writes a new empty table (replacing any file of that name), written whole under a
  // temporary name and renamed into place.
  static void create(const std::filesystem::path& file, const std::vector<FieldDef>& fields);

  // Deleted records are hidden from every move (goTop, skip, seek...) while this is on; a
  // go-to by record number still reaches them. Program-wide, as the start-up sets it.
  static void setDeletedHidden(bool hidden);
  static bool deletedHidden();

  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::filesystem::path& path() const;
  const std::vector<FieldDef>& fields() const;
  // 1-based field number of a field name (any letter case); 0 when there is no such field.
  int fieldNumber(std::string_view name) const;

  // Index. Key expressions: a field name ("NUMERO", "CLAVE"), "str(F)+G" or "str(F,n)+G" with
  // F numeric and G character. The index header carries a stamp of the table state it
  // describes; an index whose stamp does not match the table (another tool added, renumbered
  // or packed records, a copy died mid-change) is rebuilt from the table, under the append
  // lock, when it is opened and whenever a move finds it out of step. A move also finds an
  // index file no longer at its name and reopens or rebuilds it.
  // attachIndex opens an existing file (its expression, TableError BadIndex when it does not
  // fit the table); openIndex opens the file at the name when it holds this expression and
  // builds it otherwise (missing, damaged, another key), once however many copies start at
  // the same moment; buildIndex always writes it afresh. Every append and every write of a
  // key field keeps the attached index and its stamp up to date.
  void attachIndex(const std::filesystem::path& ndx);
  void openIndex(const std::filesystem::path& ndx, std::string_view expression);
  void buildIndex(const std::filesystem::path& ndx, std::string_view expression);
  bool hasIndex() const;
  // The index key of the current record, as stored in the index.
  std::string currentKey() const;

  // Moves. With an index attached, goTop, goBottom and skip follow index order, else record
  // order. A move off either end leaves the table at EOF (or BOF), on the empty record whose
  // fields read as blanks and zeros.
  // seek: first record whose key starts with the prefix (character index) or equals the
  // number (numeric index); a miss leaves the table at EOF and found() false.
  bool seek(std::string_view keyPrefix);
  bool seek(double number);
  // Every record whose key starts with the prefix (character index), in index order, each the
  // current record while `visit` runs. The stretch of the index is read at once, under one
  // lock, rather than a step per record; a record whose key another user changed since is
  // passed over, as are records hidden as deleted. Afterwards the table stands at EOF.
  void forEachKeyed(std::string_view keyPrefix, const std::function<void()>& visit);
  bool found() const;
  void goTop();
  void goBottom();
  void skip(long count = 1);
  void go(std::uint32_t recno);
  bool eof() const;
  bool bof() const;
  // Current record number; recordCount() + 1 at EOF.
  std::uint32_t recno() const;
  // Records in the table now, as the header says (read afresh, so appends by others count).
  std::uint32_t recordCount() const;

  // Fields by 1-based number or by name; a bad number or name throws TableError BadArgument.
  // Text comes back at full field width as stored (code page 850). getDecimal reads a
  // number exactly; getMoney reads it rounded once to the cent (exact for 2 decimals);
  // getNumber gives the nearest double, for other tools' values and whole numbers.
  std::string getText(int field) const;
  Decimal getDecimal(int field) const;
  Money getMoney(int field) const;
  double getNumber(int field) const;
  Date getDate(int field) const;
  bool getLogical(int field) const;
  std::string getText(std::string_view name) const { return getText(must(name)); }
  Decimal getDecimal(std::string_view name) const { return getDecimal(must(name)); }
  Money getMoney(std::string_view name) const { return getMoney(must(name)); }
  double getNumber(std::string_view name) const { return getNumber(must(name)); }
  Date getDate(std::string_view name) const { return getDate(must(name)); }
  bool getLogical(std::string_view name) const { return getLogical(must(name)); }

  // Writes go to disk at once. The record must be locked by this table (record lock, table
  // lock, or just appended); otherwise TableError Conflict. Text is cut or blank-padded to
  // the width; numbers are rounded to the field's decimals and must fit its width
  // (BadArgument otherwise, nothing written).
  void put(int field, std::string_view text);
  void put(int field, Decimal number);
  void put(int field, Money amount);
  void put(int field, double number);
  void put(int field, Date date);
  void put(int field, bool value);
  template <typename T>
  void put(std::string_view name, T value) {
    put(must(name), value);
  }
  void put(std::string_view name, const char* text) { put(must(name), std::string_view(text)); }
  void put(int field, const char* text) { put(field, std::string_view(text)); }

  // Appends a blank record; it becomes current and locked by this table. Serialised with
  // other processes' appends; the header count is raised only after the record is on disk.
  // Throws TableError Conflict when another user holds the table lock.
  void appendBlank();
  bool deleted() const;
  void markDeleted();
  void recall();
  // Removes every record (the table lock must be held).
  void zap();
  // Appends, by field name, the records of another table that pass the filter (all when none).
  void appendFrom(const std::filesystem::path& source,
                  const std::function<bool(const Table&)>& filter = {});
  // Writes a new table holding the named fields of every record, in record order.
  void copyTo(const std::filesystem::path& target, const std::vector<std::string>& fieldNames);

  // Locks: one attempt each, no waiting; true when held (also when already held).
  bool lockRecord();  // the current record
  bool lockRecord(std::uint32_t recno);
  void unlockRecord(std::uint32_t recno);
  bool lockTable();
  void unlockAll();
  bool holdsRecordLock(std::uint32_t recno) const;
  // A byte of the program's own agreements between its copies (at or beyond kOwnLockBase of
  // ofd_lock.h), locked on this table's file; one attempt, no waiting. A shared lock is
  // refused only while another user holds the byte exclusively; asking for the exclusive lock
  // over one's own shared lock upgrades it when nobody else shares it. The system drops these
  // locks when the table is closed or the process ends, however it ends. unlockAll leaves
  // them alone.
  bool lockOwnByte(std::int64_t offset, bool shared = false);
  void unlockOwnByte(std::int64_t offset);

  // Writes the operating system's buffers of the table and its index to disk.
  void flush();

 private:
  struct Impl;
  explicit Table(std::unique_ptr<Impl> impl);
  int must(std::string_view name) const;
  std::unique_ptr<Impl> impl_;
};

// The numbered work areas the program opens its tables in (1 TEXTO, 2 EMPRE, 3 CARAC,
// 4 DATOS), with their aliases and the current one.
class WorkAreas {
 public:
  // Opens a table in a slot under an alias, closing what the slot held; it becomes current.
  Table& open(int slot, const std::filesystem::path& file, std::string alias);
  void close(int slot);
  void closeAll();
  void select(int slot);
  void select(std::string_view alias);  // any letter case; TableError BadArgument if unknown
  int currentSlot() const;
  Table& current();
  Table& operator[](std::string_view alias);
  Table* slot(int slot);
  void flushAll();
  void unlockAll();

 private:
  struct Area {
    std::unique_ptr<Table> table;
    std::string alias;
  };
  std::vector<Area> areas_;
  int current_ = 1;
};

}  // namespace mx::platform
