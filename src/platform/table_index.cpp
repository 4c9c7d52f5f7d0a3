// Table operations that go through the attached NDX index: attaching and building it,
// keeping it in step with appends and key writes, seeks and moves in key order.
#include <vector>

#include "platform/files.h"
#include "platform/ofd_lock.h"
#include "platform/table.h"
#include "platform/table_impl.h"

namespace mx::platform {

void Table::Impl::openChange(std::optional<NdxIndex::Change>& change, bool appendLockHeld) {
  try {
    change.emplace(*index);
  } catch (const IndexInterrupted&) {
    const std::filesystem::path file = index->path();
    const KeyExpression expression = *key;
    if (appendLockHeld)
      rebuildIndexLocked(file, expression);
    else
      rebuildIndex(file, expression);
    change.emplace(*index);
  }
}

void Table::Impl::rebuildIndex(const std::filesystem::path& file, const KeyExpression& expression) {
  // Appends wait while the table is read, so that none is missed by the new index.
  if (ofdLock(fd, kAppendLockOffset, 1, true) != LockResult::Held)
    failIo("cannot take the append lock");
  struct AppendLock {
    int fd;
    ~AppendLock() { ofdUnlock(fd, kAppendLockOffset, 1); }
  } appendLock{fd};
  rebuildIndexLocked(file, expression);
}

void Table::Impl::rebuildIndexLocked(const std::filesystem::path& file,
                                     const KeyExpression& expression) {
  const std::uint32_t count = readCount();
  std::vector<IndexEntry> entries;
  entries.reserve(count);
  std::string rec;
  for (std::uint32_t n = 1; n <= count; ++n) {
    readRecord(n, rec);
    entries.push_back({expression.evaluate(rec), n});
  }
  index = NdxIndex::build(file, expression.text(), expression.type(), expression.length(),
                          std::move(entries));
  key = expression;
  indexOnRecord = false;
}

bool Table::Impl::landIndexed(std::uint32_t n) {
  auto outside = [&] {
    return TableError(TableError::Kind::BadIndex, index->path(),
                      "names record " + std::to_string(n) + ", which the table does not hold");
  };
  if (n < 1 || (n > countSeen && n > readCount())) throw outside();
  bool visible;
  try {
    visible = land(n);
  } catch (const TableError& e) {
    // Another user emptied the table since the count was read.
    if (e.kind() == TableError::Kind::Truncated && n > readCount()) throw outside();
    throw;
  }
  indexOnRecord = true;
  return visible;
}

void Table::Impl::indexedMove(bool top) {
  usingIndex([&] {
    auto r = top ? index->first() : index->last();
    while (r && !landIndexed(*r)) r = top ? index->next() : index->prev();
    if (!r) toPhantom(true, true);
  });
}

void Table::Impl::placeIndexCursor() {
  if (indexOnRecord) return;
  // Another user may have changed the key since the record was read.
  readRecord(recno, record);
  if (!index->position(key->evaluate(record), recno))
    throw TableError(TableError::Kind::BadIndex, index->path(),
                     "record " + std::to_string(recno) + " is missing from the index");
  indexOnRecord = true;
}

void Table::Impl::indexedSkip(long count) {
  usingIndex([&] { indexedSkipOnce(count); });
}

void Table::Impl::indexedSkipOnce(long count) {
  const bool forward = count > 0;
  if ((forward && atEof) || (!forward && atBof)) return toPhantom(atEof, atBof);
  std::optional<std::uint32_t> r;
  if (forward && atBof) {
    r = index->first();
  } else if (!forward && atEof) {
    r = index->last();
  } else {
    placeIndexCursor();
    r = forward ? index->next() : index->prev();
  }
  for (long steps = forward ? count : -count;; r = forward ? index->next() : index->prev()) {
    if (!r) return toPhantom(forward, !forward);
    if (landIndexed(*r) && --steps == 0) return;
  }
}

void Table::attachIndex(const std::filesystem::path& ndx) {
  Impl& m = *impl_;
  auto index = NdxIndex::open(findNoCase(ndx));
  KeyExpression key = [&] {
    try {
      return KeyExpression::parse(index->expression(), m.layout.fields, m.layout.offsets,
                                  index->path());
    } catch (const TableError& e) {
      throw TableError(TableError::Kind::BadIndex, index->path(), e.what());
    }
  }();
  if (key.type() != index->keyType() ||
      (key.type() == KeyType::Character && key.length() != index->keyLength()))
    throw TableError(TableError::Kind::BadIndex, index->path(),
                     "its key does not match the table's fields");
  m.index = std::move(index);
  m.key = std::move(key);
  m.indexOnRecord = false;
}

void Table::buildIndex(const std::filesystem::path& ndx, std::string_view expression) {
  Impl& m = *impl_;
  const KeyExpression key =
      KeyExpression::parse(expression, m.layout.fields, m.layout.offsets, m.path);
  m.rebuildIndex(findNoCase(ndx), key);
}

bool Table::hasIndex() const {
  return impl_->index != nullptr;
}

std::string Table::currentKey() const {
  if (!impl_->key) impl_->fail(TableError::Kind::BadArgument, "no index attached");
  return impl_->key->evaluate(impl_->record);
}

bool Table::seek(std::string_view keyPrefix) {
  Impl& m = *impl_;
  if (!m.key || m.key->type() != KeyType::Character)
    m.fail(TableError::Kind::BadArgument, "seek of a text key needs a character index");
  m.found = false;
  return m.usingIndex([&] {
    auto r = m.index->seek(keyPrefix);
    while (r && !m.landIndexed(*r)) r = m.index->next();
    if (r && m.key->evaluate(m.record).starts_with(keyPrefix)) {
      m.found = true;
      return true;
    }
    m.toPhantom(true, false);
    return false;
  });
}

bool Table::seek(double number) {
  Impl& m = *impl_;
  if (!m.key || m.key->type() != KeyType::Numeric)
    m.fail(TableError::Kind::BadArgument, "seek of a number needs a numeric index");
  m.found = false;
  const std::string wanted = numericKey(number);
  return m.usingIndex([&] {
    auto r = m.index->seek(wanted);
    while (r && !m.landIndexed(*r)) r = m.index->next();
    if (r && m.key->evaluate(m.record) == wanted) {
      m.found = true;
      return true;
    }
    m.toPhantom(true, false);
    return false;
  });
}

}  // namespace mx::platform
