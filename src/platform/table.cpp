#include "platform/table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/dbf_field.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ofd_lock.h"
#include "platform/replace_file.h"
#include "platform/table_impl.h"

namespace mx::platform {
namespace {
std::atomic<bool> gDeletedHidden{false};

}  // namespace

// ---- Impl -------------------------------------------------------------------------------

Table::Impl::~Impl() {
  refreshStamp(Refresh::Now);
  index.reset();
  if (fd >= 0) fileIo().close(fd);  // closing the description releases its locks
}

Table::Impl::ChangeLock::ChangeLock(const Impl& table) : table_(table) {
  if (ofdLock(table_.fd, kAppendLockOffset, 1, true) != LockResult::Held)
    table_.failIo("cannot take the append lock");
  ++table_.changeLocksHeld;
}

Table::Impl::ChangeLock::~ChangeLock() {
  if (--table_.changeLocksHeld == 0) {
    table_.dateAndCountHeld.reset();
    ofdUnlock(table_.fd, kAppendLockOffset, 1);
  }
}

std::string Table::Impl::readDateAndCount() const {
  if (changeLocksHeld > 0 && dateAndCountHeld) return *dateAndCountHeld;
  std::string b(7, '\0');
  const ssize_t got = readFully(fd, b.data(), b.size(), kDateOffset);
  if (got < 0) failIo("cannot read the header");
  if (static_cast<std::size_t>(got) < b.size())
    fail(TableError::Kind::Truncated, "file shorter than a header");
  if (changeLocksHeld > 0) dateAndCountHeld = b;
  return b;
}

void Table::Impl::writeDateAndCount(const std::string& bytes) const {
  dateAndCountHeld.reset();
  writeAt(kDateOffset, bytes);
  if (changeLocksHeld > 0) dateAndCountHeld = bytes;
}

void Table::Impl::fail(TableError::Kind kind, const std::string& what) const {
  throw TableError(kind, path, what);
}

void Table::Impl::failIo(const std::string& doing) const {
  fail(TableError::Kind::Io, doing + ": " + std::strerror(errno));
}

std::uint32_t Table::Impl::readCount() const {
  return readState(false).count;
}

TableStamp Table::Impl::readState(bool whole) const {
  const std::string header = readDateAndCount();
  const auto* b = reinterpret_cast<const unsigned char*>(header.data());
  TableStamp state;
  state.date = {b[0], b[1], b[2]};
  state.count = std::uint32_t(b[3]) | std::uint32_t(b[4]) << 8 | std::uint32_t(b[5]) << 16 |
                std::uint32_t(b[6]) << 24;
  countSeen = state.count;
  if (whole) {
    struct stat st {};
    if (fileIo().fstat(fd, &st) != 0) failIo("cannot stat");
    state.size = static_cast<std::uint64_t>(st.st_size);
    state.modified = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  }
  return state;
}

void Table::Impl::readRecord(std::uint32_t n, std::string& out) const {
  out.resize(layout.recordLength);
  const ssize_t got = readFully(fd, out.data(), out.size(), recordOffset(n));
  if (got < 0) failIo("cannot read record " + std::to_string(n));
  if (static_cast<std::size_t>(got) < out.size())
    fail(TableError::Kind::Truncated,
         "record " + std::to_string(n) + " lies beyond the end of the file");
}

void Table::Impl::writeAt(off_t offset, std::string_view bytes) const {
  if (!writeFully(fd, bytes.data(), bytes.size(), offset)) failIo("cannot write");
}

bool Table::Impl::land(std::uint32_t n) {
  readRecord(n, record);
  recno = n;
  atEof = atBof = false;
  indexOnRecord = false;
  return !(gDeletedHidden && isDeleted(record));
}

void Table::Impl::toPhantom(bool eof, bool bof) {
  record.assign(layout.recordLength, ' ');
  recno = readCount() + 1;
  atEof = eof;
  atBof = bof;
  indexOnRecord = false;
}

const FieldDef& Table::Impl::field(int number) const {
  if (number < 1 || number > static_cast<int>(layout.fields.size()))
    fail(TableError::Kind::BadArgument, "no field number " + std::to_string(number));
  return layout.fields[static_cast<std::size_t>(number - 1)];
}

void Table::Impl::checkWritable(int number, FieldType type) const {
  const FieldDef& f = field(number);
  if (f.type != type) fail(TableError::Kind::BadArgument, "field " + f.name + " has another type");
  if (atEof || atBof) fail(TableError::Kind::BadArgument, "no current record to write");
  if (!mayWrite(recno))
    fail(TableError::Kind::Conflict, "record " + std::to_string(recno) + " is not locked");
}

void Table::Impl::writeField(int number, const std::string& stored) {
  const auto within =
      static_cast<std::size_t>(layout.offsets[static_cast<std::size_t>(number - 1)]);
  const off_t at = recordOffset(recno) + static_cast<off_t>(within);
  const std::string old = record.substr(within, stored.size());
  std::string updated = record;
  updated.replace(within, stored.size(), stored);
  // A key that changes is written to the table and the index as one change, under the change
  // lock, so that a stop between the two is found and healed by a rebuild instead of leaving
  // the record under its old key (where a number taken by it looks free).
  std::optional<ChangeLock> changeLock;
  std::optional<NdxIndex::Change> change;
  std::string oldKey, newKey;
  if (key) {
    oldKey = key->evaluate(record);
    newKey = key->evaluate(updated);
    if (newKey != oldKey) {
      changeLock.emplace(*this);
      openChange(change);
    }
  }
  auto restore = [&] {
    try {
      writeAt(at, old);
    } catch (const TableError&) {
      // The error of the first write is the one to report.
    }
  };
  try {
    if (change) change->mark();
    writeAt(at, stored);
  } catch (...) {
    restore();
    if (change) {
      try {
        change->cancel();
      } catch (const TableError&) {
        // The mark stays and the index is rebuilt at its next use.
      }
    }
    throw;
  }
  if (change) {
    try {
      change->remove(oldKey, recno);
      change->insert(newKey, recno);
      // The count and size are as the stamp holds them; only its time of change is left
      // behind, for the refresh below.
      change->commit();
    } catch (...) {
      // The index keeps its mark and is rebuilt from the table as it was before.
      restore();
      throw;
    }
    indexOnRecord = false;
  }
  record = std::move(updated);
  // Every write leaves the stamp's time of change behind.
  stampBehind = true;
}

void Table::Impl::writeFlag(char flag) {
  if (atEof || atBof) fail(TableError::Kind::BadArgument, "no current record");
  if (!mayWrite(recno))
    fail(TableError::Kind::Conflict, "record " + std::to_string(recno) + " is not locked");
  writeAt(recordOffset(recno), std::string_view(&flag, 1));
  record[0] = flag;
  stampBehind = true;
}

void Table::Impl::appendRecord(const std::string& rec) {
  const ChangeLock appendLock(*this);

  // The date and count as they were, to put back when the append fails.
  const std::string before = readDateAndCount();
  countSeen = decodeCount(before);
  const std::uint32_t n = countSeen + 1;
  bool lockedHere = false;
  if (!mayWrite(n)) {
    switch (ofdLock(fd, recordLockOffset(n), 1, false)) {
      case LockResult::Held:
        lockedHere = true;
        break;
      case LockResult::Busy:
        fail(TableError::Kind::Conflict, "the table is locked by another user");
      case LockResult::Failed:
        failIo("cannot lock the new record");
    }
  }
  auto unlockNew = [&] {
    if (lockedHere) ofdUnlock(fd, recordLockOffset(n), 1);
  };
  // The table as it was: the count, then no bytes after the counted records but the
  // end-of-file mark.
  auto undo = [&] {
    try {
      writeDateAndCount(before);
      if (fileIo().ftruncate(fd, recordOffset(n)) != 0) failIo("cannot truncate");
      writeAt(recordOffset(n), std::string(1, kEndOfFile));
    } catch (const TableError&) {
      // The error of the append is the one to report.
    }
  };

  // The index is marked as changing before the table grows and cleared once the new key is
  // in, so that a stop anywhere between leaves an index that is rebuilt from the table.
  std::optional<NdxIndex::Change> change;
  try {
    if (index) {
      openChange(change);
      change->mark();
    }
  } catch (...) {
    unlockNew();
    throw;
  }
  try {
    // The record and the end-of-file mark first, then the count: the count never names a
    // record that is not wholly on disk.
    writeAt(recordOffset(n), rec + kEndOfFile);
    writeDateAndCount(encodeDateAndCount(Date::today(), n));
  } catch (...) {
    undo();
    if (change) {
      try {
        change->cancel();
      } catch (const TableError&) {
        // The mark stays and the index is rebuilt at its next use.
      }
    }
    unlockNew();
    throw;
  }
  if (change) {
    try {
      change->insert(key->evaluate(rec), n);
      // The table as this append leaves it, known without asking the file; the time of
      // change is left for the refresh below.
      const TableStamp after = readState(false);
      TableStamp stamp = after;
      stamp.size = static_cast<std::uint64_t>(recordOffset(n + 1)) + 1;
      change->commit(&stamp);
    } catch (...) {
      // The index keeps its mark and is rebuilt from the table as it was before.
      undo();
      unlockNew();
      throw;
    }
  }
  countSeen = n;
  if (lockedHere) recordLocks.insert(n);
  record = rec;
  recno = n;
  atEof = atBof = false;
  found = false;
  indexOnRecord = false;
  stampBehind = true;
}

// ---- Table ------------------------------------------------------------------------------

Table::Table(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Table::~Table() = default;

std::unique_ptr<Table> Table::open(const std::filesystem::path& file) {
  auto impl = std::make_unique<Impl>();
  impl->path = findNoCase(file);
  impl->fd = fileIo().openAt(AT_FDCWD, impl->path.c_str(), O_RDWR | O_CLOEXEC);
  if (impl->fd < 0) {
    if (errno == ENOENT) impl->fail(TableError::Kind::NotFound, "no such table");
    impl->failIo("cannot open");
  }
  {
    // Under the lock appends take, so that a save by another copy is never read half done.
    const Impl::ChangeLock appendLock(*impl);
    impl->layout = readDbfHeader(impl->fd, impl->path);
  }
  std::unique_ptr<Table> table(new Table(std::move(impl)));
  table->goTop();
  return table;
}

void Table::create(const std::filesystem::path& file, const std::vector<FieldDef>& fields) {
  checkFieldDefs(fields, file);
  std::string bytes = encodeDbfHeader(fields, 0, Date::today());
  bytes += kEndOfFile;
  replaceFile(findNoCase(file), bytes);
}

void Table::setDeletedHidden(bool hidden) {
  gDeletedHidden = hidden;
}
bool Table::deletedHidden() {
  return gDeletedHidden;
}

const std::filesystem::path& Table::path() const {
  return impl_->path;
}
const std::vector<FieldDef>& Table::fields() const {
  return impl_->layout.fields;
}

int Table::fieldNumber(std::string_view name) const {
  const auto& fields = impl_->layout.fields;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (equalNoCase(fields[i].name, name)) return static_cast<int>(i + 1);
  return 0;
}

int Table::must(std::string_view name) const {
  const int n = fieldNumber(name);
  if (n == 0) impl_->fail(TableError::Kind::BadArgument, "no field " + std::string(name));
  return n;
}

void Table::goTop() {
  Impl& m = *impl_;
  m.found = false;
  if (m.index) return m.indexedMove(true);
  const std::uint32_t count = m.readCount();
  for (std::uint32_t n = 1; n <= count; ++n)
    if (m.land(n)) return;
  m.toPhantom(true, true);
}

void Table::goBottom() {
  Impl& m = *impl_;
  m.found = false;
  if (m.index) return m.indexedMove(false);
  for (std::uint32_t n = m.readCount(); n >= 1; --n)
    if (m.land(n)) return;
  m.toPhantom(true, true);
}

void Table::skip(long count) {
  Impl& m = *impl_;
  m.found = false;
  if (count == 0) {
    if (m.atEof || m.atBof)
      m.toPhantom(m.atEof, m.atBof);
    else
      m.land(m.recno);
    return;
  }
  if (m.index) return m.indexedSkip(count);
  const bool forward = count > 0;
  if ((forward && m.atEof) || (!forward && m.atBof)) return m.toPhantom(m.atEof, m.atBof);
  const std::uint32_t total = m.readCount();
  std::int64_t n = forward ? (m.atBof ? 0 : m.recno) : (m.atEof ? total + 1 : m.recno);
  for (long steps = forward ? count : -count; steps > 0;) {
    n += forward ? 1 : -1;
    if (n < 1 || n > total) return m.toPhantom(forward, !forward);
    if (m.land(static_cast<std::uint32_t>(n))) --steps;
  }
}

void Table::go(std::uint32_t recno) {
  Impl& m = *impl_;
  m.found = false;
  if (recno < 1 || recno > m.readCount()) return m.toPhantom(true, false);
  m.land(recno);
}

bool Table::found() const {
  return impl_->found;
}
bool Table::eof() const {
  return impl_->atEof;
}
bool Table::bof() const {
  return impl_->atBof;
}

std::uint32_t Table::recno() const {
  return impl_->atEof || impl_->atBof ? impl_->readCount() + 1 : impl_->recno;
}

std::uint32_t Table::recordCount() const {
  return impl_->readCount();
}

std::string_view Table::Impl::stored(int number, std::optional<FieldType> type) const {
  const FieldDef& f = field(number);
  if (type && f.type != *type)
    fail(TableError::Kind::BadArgument, "field " + f.name + " has another type");
  return std::string_view(record).substr(
      static_cast<std::size_t>(layout.offsets[static_cast<std::size_t>(number - 1)]),
      static_cast<std::size_t>(f.length));
}

std::string Table::getText(int field) const {
  return std::string(impl_->stored(field, {}));
}

Decimal Table::getDecimal(int field) const {
  return decodeDecimal(impl_->stored(field, FieldType::Numeric));
}

Money Table::getMoney(int field) const {
  return decodeMoney(impl_->stored(field, FieldType::Numeric));
}

double Table::getNumber(int field) const {
  return decodeNumber(impl_->stored(field, FieldType::Numeric));
}

Date Table::getDate(int field) const {
  return decodeDate(impl_->stored(field, FieldType::Date));
}

bool Table::getLogical(int field) const {
  return decodeLogical(impl_->stored(field, FieldType::Logical)[0]);
}

void Table::put(int field, std::string_view text) {
  impl_->checkWritable(field, FieldType::Character);
  impl_->writeField(field, encodeText(text, impl_->field(field).length));
}

void Table::put(int field, Decimal number) {
  impl_->checkWritable(field, FieldType::Numeric);
  const FieldDef& f = impl_->field(field);
  const auto stored = encodeNumber(number, f.length, f.decimals);
  if (!stored)
    impl_->fail(TableError::Kind::BadArgument,
                "the number " + number.toString() + " does not fit field " + f.name);
  impl_->writeField(field, *stored);
}

void Table::put(int field, Money amount) {
  put(field, amount.decimal());
}

void Table::put(int field, double number) {
  impl_->checkWritable(field, FieldType::Numeric);
  const FieldDef& f = impl_->field(field);
  const auto stored = encodeNumber(number, f.length, f.decimals);
  if (!stored)
    impl_->fail(TableError::Kind::BadArgument,
                "the number " + std::to_string(number) + " does not fit field " + f.name);
  impl_->writeField(field, *stored);
}

void Table::put(int field, Date date) {
  impl_->checkWritable(field, FieldType::Date);
  impl_->writeField(field, date.toDbf());
}

void Table::put(int field, bool value) {
  impl_->checkWritable(field, FieldType::Logical);
  impl_->writeField(field, std::string(1, encodeLogical(value)));
}

void Table::appendBlank() {
  impl_->appendRecord(std::string(impl_->layout.recordLength, ' '));
}

bool Table::deleted() const {
  return !impl_->atEof && !impl_->atBof && impl_->isDeleted(impl_->record);
}
void Table::markDeleted() {
  impl_->writeFlag('*');
}
void Table::recall() {
  impl_->writeFlag(' ');
}

void Table::zap() {
  Impl& m = *impl_;
  if (!m.tableLock) m.fail(TableError::Kind::Conflict, "emptying a table needs the table lock");
  const Impl::ChangeLock changeLock(m);
  if (m.index) {
    // Left marked until the rebuild below replaces it, so that a stop in between leaves an
    // index that is rebuilt rather than one naming records the table no longer holds.
    std::optional<NdxIndex::Change> change;
    m.openChange(change);
    change->mark();
  }
  m.writeDateAndCount(encodeDateAndCount(Date::today(), 0));
  if (fileIo().ftruncate(m.fd, m.layout.headerLength) != 0) m.failIo("cannot empty");
  m.writeAt(m.layout.headerLength, std::string(1, kEndOfFile));
  if (m.index) {
    const std::filesystem::path indexPath = m.index->path();
    const KeyExpression key = *m.key;
    m.rebuildIndex(indexPath, key);
  }
  m.found = false;
  m.toPhantom(true, true);
}

bool Table::lockRecord() {
  if (impl_->atEof || impl_->atBof)
    impl_->fail(TableError::Kind::BadArgument, "no current record to lock");
  return lockRecord(impl_->recno);
}

bool Table::lockRecord(std::uint32_t recno) {
  Impl& m = *impl_;
  if (recno < 1 || recno > m.readCount())
    m.fail(TableError::Kind::BadArgument, "no record " + std::to_string(recno));
  if (!m.mayWrite(recno)) {
    switch (ofdLock(m.fd, recordLockOffset(recno), 1, false)) {
      case LockResult::Busy:
        return false;
      case LockResult::Failed:
        m.failIo("cannot lock record " + std::to_string(recno));
      case LockResult::Held:
        m.recordLocks.insert(recno);
    }
  }
  // What another user wrote before we held the lock is what we now read.
  if (!m.atEof && !m.atBof && m.recno == recno) m.readRecord(recno, m.record);
  return true;
}

void Table::unlockRecord(std::uint32_t recno) {
  Impl& m = *impl_;
  m.refreshStamp(Impl::Refresh::WhenDue);
  // Under the table lock the byte is part of the locked range and stays locked with it.
  if (m.recordLocks.erase(recno) > 0 && !m.tableLock &&
      !ofdUnlock(m.fd, recordLockOffset(recno), 1))
    m.failIo("cannot unlock record " + std::to_string(recno));
}

bool Table::lockTable() {
  Impl& m = *impl_;
  if (m.tableLock) return true;
  switch (ofdLock(m.fd, kTableLockOffset, kTableLockLength, false)) {
    case LockResult::Busy:
      return false;
    case LockResult::Failed:
      m.failIo("cannot lock the table");
    case LockResult::Held:
      m.tableLock = true;
  }
  if (!m.atEof && !m.atBof) m.readRecord(m.recno, m.record);
  return true;
}

void Table::unlockAll() {
  Impl& m = *impl_;
  m.refreshStamp(Impl::Refresh::WhenDue);
  if (!m.tableLock && m.recordLocks.empty()) return;
  if (!ofdUnlock(m.fd, kTableLockOffset, kTableLockLength)) m.failIo("cannot unlock");
  m.recordLocks.clear();
  m.tableLock = false;
}

bool Table::holdsRecordLock(std::uint32_t recno) const {
  return impl_->mayWrite(recno);
}

void Table::flush() {
  Impl& m = *impl_;
  m.refreshStamp(Impl::Refresh::Now);
  if (fileIo().fsync(m.fd, true) != 0) m.failIo("cannot flush");
  if (!m.index) return;
  const int fd = fileIo().openAt(AT_FDCWD, m.index->path().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fileIo().fsync(fd, false) != 0) {
    const int err = errno;
    if (fd >= 0) fileIo().close(fd);
    throw TableError(TableError::Kind::Io, m.index->path(),
                     std::string("cannot flush: ") + std::strerror(err));
  }
  fileIo().close(fd);
}

}  // namespace mx::platform
