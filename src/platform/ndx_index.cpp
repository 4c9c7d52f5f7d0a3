#include "platform/ndx_index.h"

#include <cstring>

#include "platform/ndx_build.h"
#include "platform/ndx_file.h"
#include "platform/ndx_page.h"
#include "platform/ndx_stamp.h"
#include "platform/ndx_tree.h"

namespace mx::platform {

using ndx::Probe;

std::string numericKey(double value) {
  if (value == 0) value = 0;  // one zero: -0.0 and 0.0 give the same bytes
  std::string key(8, '\0');
  std::memcpy(key.data(), &value, 8);
  return key;
}

struct NdxIndex::Impl {
  explicit Impl(std::filesystem::path path) : file(std::move(path)) {}

  // Where the cursor stands: before the first entry, after the last, on an entry, or in the
  // gap before the first entry at or after (key, recno).
  enum class At { Start, End, On, Gap };

  ndx::File file;
  ndx::Header header;
  At at = At::Start;
  std::string key;
  std::uint32_t recno = 0;
  // Where the entry the cursor stands on was last seen, to step within its leaf.
  std::uint32_t hintPage = 0;
  int hintIndex = 0;
  std::uint64_t hintGeneration = 0;
  std::function<bool(const std::optional<TableStamp>&)> describesTable;

  // The header page as last read.
  ndx::Page headerPage;

  // Whether this copy set a change mark since it opened the index (closing then clears it).
  bool markedOnce = false;

  // A header page whose change mark was left by a change that stopped midway: the copy that
  // set it gave its token up or no longer runs. A copy that runs keeps its mark between its
  // changes (one header write fewer per change), and whoever holds the index lock knows that
  // copy's changes are finished.
  bool interrupted(const ndx::Header& h) const {
    return h.changing && h.changeOwner != file.owner() && !file.ownerAlive(h.changeOwner);
  }
  // The stamp of a header page, read as changing only when its mark was left midway.
  std::optional<TableStamp> stampOf(const ndx::Page& page, const ndx::Header& h) const {
    std::optional<TableStamp> s = ndx::readStamp(page);
    if (s && s->changing && h.changing && page[ndx::kStampStateOffset] == ndx::kStampSettled &&
        !interrupted(h))
      s->changing = false;
    return s;
  }

  // Reads the header page afresh under the lock the caller holds, and checks its stamp.
  void loadHeader() {
    file.read(0, headerPage);
    header = ndx::decodeHeader(headerPage, file.path());
    if (interrupted(header)) throw IndexInterrupted(file.path());
    if (describesTable && !describesTable(stampOf(headerPage, header)))
      throw IndexOutOfStep(file.path(), "the index does not describe its table");
  }

  // Clears this copy's change mark when it closes the index, so that an index left by copies
  // that all closed reads as settled to any opener. Failing that, the next opener rebuilds it.
  void settle() noexcept {
    if (!markedOnce || file.readOnly()) return;
    try {
      ndx::File::Lock lock(file, true);
      ndx::Page page;
      file.read(0, page);
      const ndx::Header h = ndx::decodeHeader(page, file.path());
      if (!h.changing || h.changeOwner != file.owner()) return;
      ndx::setChangeMark(page, 0);
      file.write(0, page);
    } catch (...) {
    }
  }
  ~Impl() { settle(); }

  // The stored form of a key: character keys blank-padded or cut to the key length, numeric
  // keys exactly eight bytes.
  std::string storedKey(std::string_view k) const {
    const ndx::Layout& l = header.layout;
    if (l.type == KeyType::Numeric) {
      if (k.size() != 8)
        throw TableError(TableError::Kind::BadArgument, file.path(), "a numeric key is 8 bytes");
      return std::string(k);
    }
    std::string s(k.substr(0, static_cast<std::size_t>(l.keyLength)));
    s.resize(static_cast<std::size_t>(l.keyLength), ' ');
    return s;
  }

  std::optional<std::uint32_t> land(ndx::Tree& tree, bool found, At otherwise) {
    if (!found) {
      at = otherwise;
      return std::nullopt;
    }
    at = At::On;
    key.assign(reinterpret_cast<const char*>(tree.key()),
               static_cast<std::size_t>(header.layout.keyLength));
    recno = tree.recno();
    hintPage = tree.leafPage();
    hintIndex = tree.leafIndex();
    hintGeneration = file.generation();
    return recno;
  }

  Probe probe() const { return Probe{reinterpret_cast<const unsigned char*>(key.data()), recno}; }

  // One step from the entry or gap the cursor stands in.
  std::optional<std::uint32_t> step(bool forward) {
    At otherwise = forward ? At::End : At::Start;
    ndx::File::Lock lock(file, false, ndx::File::NameCheck::WhenDue);
    if (at == At::On && hintGeneration == file.generation()) {
      // The neighbour in the same leaf needs no header: the key layout is fixed for the life
      // of the file, and a leaf holding the entry is never freed.
      ndx::Tree tree(file, header);
      if (tree.stepWithinLeaf(hintPage, hintIndex, probe(), forward))
        return land(tree, true, otherwise);
    }
    lock.checkName();
    loadHeader();
    ndx::Tree tree(file, header);
    if (key.size() != static_cast<std::size_t>(header.layout.keyLength))
      // The file was rebuilt with another key: start again from the end it moves away from.
      return land(tree, forward ? tree.first() : tree.last(), otherwise);
    bool found =
        forward ? tree.seekForward(probe(), at == At::On) : tree.seekBackward(probe(), true);
    return land(tree, found, otherwise);
  }

  // Moves to the file the name leads to now, when another; a file deleted before it could be
  // opened leaves the index out of step with its name.
  bool followName() {
    try {
      return file.follow();
    } catch (const TableError& e) {
      if (e.kind() != TableError::Kind::NotFound) throw;
      throw IndexOutOfStep(file.path(), "the index file is no longer at its name");
    }
  }

  // Runs one call. Its lock finds a file replaced at its name (and a rebuild empties the file
  // it replaces, so a page read of it fails): the call then starts again on the file the name
  // leads to now. A call fails for good only when the file it read is still the one named.
  template <typename Call>
  auto run(Call call) {
    for (;;) {
      try {
        return call();
      } catch (const TableError& e) {
        if (e.kind() != TableError::Kind::BadIndex || !followName()) throw;
      }
    }
  }
};

NdxIndex::NdxIndex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NdxIndex::~NdxIndex() = default;

std::unique_ptr<NdxIndex> NdxIndex::open(const std::filesystem::path& file) {
  auto impl = std::make_unique<Impl>(file);
  impl->run([&] {
    ndx::File::Lock lock(impl->file, false);
    // An index left marked opens (its expression and stamp are what a rebuild needs); its
    // uses throw IndexInterrupted.
    impl->file.read(0, impl->headerPage);
    impl->header = ndx::decodeHeader(impl->headerPage, impl->file.path());
  });
  return std::unique_ptr<NdxIndex>(new NdxIndex(std::move(impl)));
}

std::unique_ptr<NdxIndex> NdxIndex::build(const std::filesystem::path& file,
                                          const std::string& expression, KeyType type,
                                          int keyLength, std::vector<IndexEntry> entries,
                                          const TableStamp* stamp) {
  if (type == KeyType::Character && (keyLength < 1 || keyLength > ndx::kMaxKeyLength))
    throw TableError(TableError::Kind::BadArgument, file,
                     "key length " + std::to_string(keyLength) + " out of range");
  ndx::Layout layout = ndx::makeLayout(type, keyLength);
  auto kl = static_cast<std::size_t>(layout.keyLength);
  std::vector<unsigned char> keys(entries.size() * kl, ' ');
  std::vector<std::uint32_t> recnos(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& k = entries[i].key;
    if (type == KeyType::Numeric && k.size() != 8)
      throw TableError(TableError::Kind::BadArgument, file, "a numeric key is 8 bytes");
    std::memcpy(keys.data() + i * kl, k.data(), std::min(k.size(), kl));
    recnos[i] = entries[i].recno;
  }
  entries.clear();
  ndx::writeIndexFile(file, expression, layout, keys, recnos, stamp);
  return open(file);
}

const std::string& NdxIndex::expression() const {
  return impl_->header.expression;
}
KeyType NdxIndex::keyType() const {
  return impl_->header.layout.type;
}
int NdxIndex::keyLength() const {
  return impl_->header.layout.keyLength;
}
const std::filesystem::path& NdxIndex::path() const {
  return impl_->file.path();
}

void NdxIndex::insert(std::string_view key, std::uint32_t recno, const TableStamp* stamp) {
  Change change(*this);
  change.insert(key, recno);
  change.commit(stamp);
}

void NdxIndex::rekey(std::string_view oldKey, std::string_view newKey, std::uint32_t recno,
                     const TableStamp& stamp) {
  Change change(*this);
  change.remove(oldKey, recno);
  change.insert(newKey, recno);
  change.commit(&stamp);
}

std::optional<TableStamp> NdxIndex::stamp() {
  Impl& m = *impl_;
  return m.run([&] {
    ndx::File::Lock lock(m.file, false);
    ndx::Page page;
    m.file.read(0, page);
    return m.stampOf(page, ndx::decodeHeader(page, m.file.path()));
  });
}

void NdxIndex::refreshModified(const std::function<TableStamp()>& now) {
  Impl& m = *impl_;
  m.run([&] {
    ndx::File::Lock lock(m.file, true);
    ndx::Page page;
    m.file.read(0, page);
    const std::optional<TableStamp> held = m.stampOf(page, ndx::decodeHeader(page, m.file.path()));
    if (!held || held->changing) return;
    const TableStamp table = now();
    if (!held->sameRecords(table) || held->size != table.size || held->modified == table.modified)
      return;
    const auto bytes = ndx::encodeModified(table.modified);
    m.file.writeHeaderBytes(ndx::kStampModifiedOffset, bytes.data(), bytes.size());
  });
}

void NdxIndex::watch(std::function<bool(const std::optional<TableStamp>&)> describesTable) {
  impl_->describesTable = std::move(describesTable);
}

void NdxIndex::remove(std::string_view key, std::uint32_t recno) {
  Change change(*this);
  change.remove(key, recno);
  change.commit();
}

struct NdxIndex::Change::State {
  explicit State(Impl& impl) : m(impl) {}
  Impl& m;
  std::optional<ndx::File::Lock> lock;
  // Marked for this change and not finished yet: the table or the index may be half changed.
  bool open = false;
  bool pagesWritten = false;

  // The header page holds this copy's mark.
  bool markedByUs() const { return m.header.changing && m.header.changeOwner == m.file.owner(); }

  void writeHeader(bool mark, const TableStamp* stamp = nullptr) {
    ndx::Page page = m.headerPage;
    ndx::put32(&page[0], m.header.root);
    ndx::put32(&page[4], m.header.pages);
    ndx::setChangeMark(page, mark ? m.file.owner() : 0);
    if (stamp) ndx::writeStamp(page, *stamp);
    m.file.write(0, page);
    m.headerPage = page;
    m.header.changing = mark;
    m.header.changeOwner = mark ? m.file.owner() : 0;
    if (mark) m.markedOnce = true;
  }
};

NdxIndex::Change::Change(NdxIndex& index) : s_(std::make_unique<State>(*index.impl_)) {
  Impl& m = s_->m;
  for (;;) {
    try {
      s_->lock.emplace(m.file, true);
      m.loadHeader();
      return;
    } catch (const TableError& e) {
      // Another file is at the name (a rebuild replaced this one): go on with that one.
      s_->lock.reset();
      if (e.kind() != TableError::Kind::BadIndex || !m.followName()) throw;
    }
  }
}

NdxIndex::Change::~Change() {
  // A change that stopped midway leaves its mark behind for the rebuild: giving the token up
  // makes the mark read as left by a copy that died, before the lock lets anyone look.
  if (s_->open) {
    try {
      s_->m.file.renewOwner();
    } catch (...) {
      // Without a token of its own this copy's marks read as interrupted to every copy: the
      // index is rebuilt more often, never trusted wrongly.
    }
  }
}

void NdxIndex::Change::mark() {
  if (!s_->markedByUs()) s_->writeHeader(true);
  s_->open = true;
}

void NdxIndex::Change::insert(std::string_view key, std::uint32_t recno) {
  std::string k = s_->m.storedKey(key);
  mark();
  ndx::Tree tree(s_->m.file, s_->m.header);
  s_->pagesWritten = true;
  tree.insert(Probe{reinterpret_cast<const unsigned char*>(k.data()), recno});
}

void NdxIndex::Change::remove(std::string_view key, std::uint32_t recno) {
  std::string k = s_->m.storedKey(key);
  mark();
  ndx::Tree tree(s_->m.file, s_->m.header);
  s_->pagesWritten = true;
  tree.remove(Probe{reinterpret_cast<const unsigned char*>(k.data()), recno});
}

void NdxIndex::Change::commit(const TableStamp* stamp) {
  // The mark stays: the header is written only when the root, the page count or the stamp
  // moved.
  const ndx::Page& held = s_->m.headerPage;
  const bool moved =
      s_->m.header.root != ndx::get32(&held[0]) || s_->m.header.pages != ndx::get32(&held[4]);
  if (stamp || moved) s_->writeHeader(s_->markedByUs(), stamp);
  s_->open = false;
}

void NdxIndex::Change::cancel() {
  // Table writes undone before any index page was written leave both as they were.
  if (!s_->pagesWritten) s_->open = false;
}

std::optional<std::uint32_t> NdxIndex::seek(std::string_view prefix) {
  Impl& m = *impl_;
  return m.run([&]() -> std::optional<std::uint32_t> {
    ndx::File::Lock lock(m.file, false);
    // Seeks that follow one another (the sections of one company) often land in the leaf of
    // the last move: that leaf alone is read when it holds the answer. The key layout of the
    // file it lies in is known; the header is read only for a search from the root.
    const bool hinted = m.hintGeneration == m.file.generation() && m.hintPage != 0;
    if (!hinted) m.loadHeader();
    const ndx::Layout& l = m.header.layout;
    std::string low;
    std::size_t match;
    if (l.type == KeyType::Numeric) {
      low = m.storedKey(prefix);
      match = 8;
    } else {
      low.assign(prefix.substr(0, static_cast<std::size_t>(l.keyLength)));
      match = low.size();
      low.resize(static_cast<std::size_t>(l.keyLength), '\0');
    }
    ndx::Tree tree(m.file, m.header);
    Probe p{reinterpret_cast<const unsigned char*>(low.data()), 0};
    bool found = hinted && tree.seekWithinLeaf(m.hintPage, p);
    if (!found) {
      if (hinted) m.loadHeader();
      found = tree.seekForward(p, false);
    }
    bool hit =
        found && (l.type == KeyType::Numeric ? ndx::compareKeys(l, tree.key(), p.key) == 0
                                             : std::memcmp(tree.key(), low.data(), match) == 0);
    if (hit) return m.land(tree, true, Impl::At::End);
    m.at = Impl::At::Gap;
    m.key = low;
    m.recno = 0;
    return std::nullopt;
  });
}

std::optional<std::uint32_t> NdxIndex::first() {
  Impl& m = *impl_;
  return m.run([&] {
    ndx::File::Lock lock(m.file, false);
    m.loadHeader();
    ndx::Tree tree(m.file, m.header);
    return m.land(tree, tree.first(), Impl::At::End);
  });
}

std::optional<std::uint32_t> NdxIndex::last() {
  Impl& m = *impl_;
  return m.run([&] {
    ndx::File::Lock lock(m.file, false);
    m.loadHeader();
    ndx::Tree tree(m.file, m.header);
    return m.land(tree, tree.last(), Impl::At::Start);
  });
}

std::optional<std::uint32_t> NdxIndex::next() {
  Impl& m = *impl_;
  switch (m.at) {
    case Impl::At::Start:
      return first();
    case Impl::At::End:
      return std::nullopt;
    case Impl::At::On:
    case Impl::At::Gap:
      break;
  }
  return m.run([&] { return m.step(true); });
}

std::optional<std::uint32_t> NdxIndex::prev() {
  Impl& m = *impl_;
  switch (m.at) {
    case Impl::At::Start:
      return std::nullopt;
    case Impl::At::End:
      return last();
    case Impl::At::On:
    case Impl::At::Gap:
      break;
  }
  return m.run([&] { return m.step(false); });
}

bool NdxIndex::position(std::string_view key, std::uint32_t recno) {
  Impl& m = *impl_;
  return m.run([&] {
    ndx::File::Lock lock(m.file, false);
    m.loadHeader();
    std::string k = m.storedKey(key);
    Probe p{reinterpret_cast<const unsigned char*>(k.data()), recno};
    ndx::Tree tree(m.file, m.header);
    if (!tree.seekForward(p, false) ||
        ndx::compareEntry(m.header.layout, tree.key(), tree.recno(), p) != 0)
      return false;
    m.land(tree, true, Impl::At::End);
    return true;
  });
}

std::vector<IndexEntry> NdxIndex::entries() {
  Impl& m = *impl_;
  return m.run([&] {
    ndx::File::Lock lock(m.file, false);
    m.loadHeader();
    std::vector<IndexEntry> out;
    auto kl = static_cast<std::size_t>(m.header.layout.keyLength);
    ndx::Tree tree(m.file, m.header);
    tree.forEach([&](const unsigned char* k, std::uint32_t r) {
      out.push_back(IndexEntry{std::string(reinterpret_cast<const char*>(k), kl), r});
    });
    return out;
  });
}

std::vector<IndexEntry> NdxIndex::entriesWithPrefix(std::string_view prefix) {
  Impl& m = *impl_;
  return m.run([&] {
    ndx::File::Lock lock(m.file, false);
    m.loadHeader();
    const ndx::Layout& l = m.header.layout;
    if (l.type != KeyType::Character)
      throw TableError(TableError::Kind::BadArgument, m.file.path(),
                       "a stretch by prefix needs a character index");
    const auto kl = static_cast<std::size_t>(l.keyLength);
    std::string low(prefix.substr(0, kl));
    const std::size_t match = low.size();
    low.resize(kl, '\0');
    std::vector<IndexEntry> out;
    ndx::Tree tree(m.file, m.header);
    const Probe p{reinterpret_cast<const unsigned char*>(low.data()), 0};
    for (bool on = tree.seekForward(p, false); on && std::memcmp(tree.key(), low.data(), match) == 0;
         on = tree.next())
      out.push_back(IndexEntry{std::string(reinterpret_cast<const char*>(tree.key()), kl),
                               tree.recno()});
    return out;
  });
}

}  // namespace mx::platform
