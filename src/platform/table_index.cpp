// Table operations that go through the attached NDX index: attaching and building it,
// checking it against the table by its stamp and rebuilding it when it is out of step,
// keeping it in step with appends and key writes, seeks and moves in key order.
#include <algorithm>
#include <vector>

#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/table.h"
#include "platform/table_impl.h"

namespace mx::platform {

void Table::Impl::openChange(std::optional<NdxIndex::Change>& change) {
  try {
    change.emplace(*index);
  } catch (const IndexOutOfStep&) {
    // Left midway by a writer that stopped, no longer at its name, or not describing the
    // table as it is: rebuilt, and the change made on the new file.
    rebuildIndex(index->path(), *key);
    change.emplace(*index);
  }
}

void Table::Impl::rebuildIndex(std::filesystem::path file, KeyExpression expression) {
  // The caller holds the change lock: appends and key writes wait while the table is read,
  // so that none is missed by the new index.
  const TableStamp state = readState();
  std::vector<IndexEntry> entries;
  entries.reserve(state.count);
  // Read in blocks of records rather than one call per record.
  constexpr std::uint32_t kBlockBytes = 1 << 18;
  const std::uint32_t perBlock = std::max<std::uint32_t>(1, kBlockBytes / layout.recordLength);
  std::string block;
  for (std::uint32_t first = 1; first <= state.count; first += perBlock) {
    const std::uint32_t records = std::min(perBlock, state.count - first + 1);
    block.resize(std::size_t{records} * layout.recordLength);
    const ssize_t got = readFully(fd, block.data(), block.size(), recordOffset(first));
    if (got < 0) failIo("cannot read record " + std::to_string(first));
    if (static_cast<std::size_t>(got) < block.size())
      fail(TableError::Kind::Truncated, "record " +
                                            std::to_string(first + got / layout.recordLength) +
                                            " lies beyond the end of the file");
    for (std::uint32_t i = 0; i < records; ++i)
      entries.push_back({expression.evaluate(std::string_view(block).substr(
                             std::size_t{i} * layout.recordLength, layout.recordLength)),
                         first + i});
  }
  key = expression;
  for (int attempt = 1;; ++attempt) {
    try {
      useIndex(NdxIndex::build(file, expression.text(), expression.type(), expression.length(),
                               entries, &state));
      break;
    } catch (const TableError& e) {
      // Deleted by another tool as soon as it was written: written again.
      if (e.kind() != TableError::Kind::NotFound || attempt == 3) throw;
    }
  }
  stampBehind = false;
}

void Table::Impl::useIndex(std::unique_ptr<NdxIndex> opened) {
  index = std::move(opened);
  indexOnRecord = false;
  index->watch([this](const std::optional<TableStamp>& stamp) {
    return stamp && !stamp->changing && stamp->sameRecords(readState(false));
  });
}

void Table::Impl::settleIndex(bool whole) {
  const ChangeLock changeLock(*this);
  const std::filesystem::path file = index->path();
  const KeyExpression expression = *key;
  try {
    auto opened = NdxIndex::open(file);
    const std::optional<TableStamp> stamp = opened->stamp();
    const TableStamp state = readState();
    const bool describes =
        opened->expression() == expression.text() && stamp && !stamp->changing &&
        (whole ? stamp->sameTable(state) : stamp->sameRecords(state) && stamp->size == state.size);
    if (describes) return useIndex(std::move(opened));
  } catch (const TableError& e) {
    // Gone or damaged: written afresh below.
    if (e.kind() != TableError::Kind::BadIndex && e.kind() != TableError::Kind::NotFound) throw;
  }
  rebuildIndex(file, expression);
}

void Table::Impl::refreshStamp(Refresh when) noexcept {
  if (!stampBehind || !index) return;
  const auto now = std::chrono::steady_clock::now();
  if (when == Refresh::WhenDue && now - stampRefreshed < kStampRefreshInterval) return;
  stampRefreshed = now;
  stampBehind = false;
  try {
    index->refreshModified([this] { return readState(); });
  } catch (const std::exception&) {
    // Left behind: the next copy to open the index rebuilds it.
  }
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
  indexed([&] {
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
  indexed([&] { indexedSkipOnce(count); });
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
  const Impl::ChangeLock changeLock(m);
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
  // An index that does not say it describes the table as it is now (another tool changed the
  // table, a writer died, or the index was written by another tool) is rebuilt.
  const std::optional<TableStamp> stamp = index->stamp();
  m.key = std::move(key);
  if (stamp && !stamp->changing && stamp->sameTable(m.readState()))
    m.useIndex(std::move(index));
  else
    m.rebuildIndex(index->path(), *m.key);
}

void Table::openIndex(const std::filesystem::path& ndx, std::string_view expression) {
  Impl& m = *impl_;
  const KeyExpression key =
      KeyExpression::parse(expression, m.layout.fields, m.layout.offsets, m.path);
  const std::filesystem::path file = findNoCase(ndx);
  const Impl::ChangeLock changeLock(m);
  // Looked for under the lock: of several copies starting at once, the first builds it and
  // the others find it built.
  try {
    auto index = NdxIndex::open(file);
    const std::optional<TableStamp> stamp = index->stamp();
    if (index->expression() == key.text() && index->keyType() == key.type() &&
        index->keyLength() == key.length() && stamp && !stamp->changing &&
        stamp->sameTable(m.readState())) {
      m.key = key;
      return m.useIndex(std::move(index));
    }
  } catch (const TableError& e) {
    if (e.kind() != TableError::Kind::BadIndex && e.kind() != TableError::Kind::NotFound) throw;
  }
  m.rebuildIndex(file, key);
}

void Table::buildIndex(const std::filesystem::path& ndx, std::string_view expression) {
  Impl& m = *impl_;
  const KeyExpression key =
      KeyExpression::parse(expression, m.layout.fields, m.layout.offsets, m.path);
  const Impl::ChangeLock changeLock(m);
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
  return m.indexed([&] {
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

void Table::forEachKeyed(std::string_view keyPrefix, const std::function<void()>& visit) {
  Impl& m = *impl_;
  if (!m.key || m.key->type() != KeyType::Character)
    m.fail(TableError::Kind::BadArgument, "a stretch by key needs a character index");
  m.found = false;
  const std::vector<IndexEntry> entries =
      m.indexed([&] { return m.index->entriesWithPrefix(keyPrefix); });
  for (const IndexEntry& e : entries) {
    if (!m.landIndexed(e.recno) || m.key->evaluate(m.record) != e.key) continue;
    // The index cursor is elsewhere: a move from here places it on this record first.
    m.indexOnRecord = false;
    visit();
  }
  m.toPhantom(true, false);
}

bool Table::seek(double number) {
  Impl& m = *impl_;
  if (!m.key || m.key->type() != KeyType::Numeric)
    m.fail(TableError::Kind::BadArgument, "seek of a number needs a numeric index");
  m.found = false;
  const std::string wanted = numericKey(number);
  return m.indexed([&] {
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
