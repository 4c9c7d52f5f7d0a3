/*
 * Navigates and edits an index B-tree through path_, the stack of levels from the root down to the
 * current leaf, where each level holds its own copy of a page and the item or child taken there.
 * Seeks, first and last rebuild path_ from h_.root, while next and stepLeaf climb and descend it.
 * Insert and remove change pages along the path, write them through file_, and update h_.root and
 * h_.pages in place; nothing here writes the header page. Every read passes through readPage,
 * whose budget, together with push's checks, turns cycles and damage into BadIndex.
 */
#include "platform/ndx_tree.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "platform/table_error.h"

namespace mx::platform::ndx {

void Tree::damaged(const std::string& what) const {
  throw TableError(TableError::Kind::BadIndex, file_.path(), what);
}

void Tree::readPage(std::uint32_t page, Page& buf) {
  if (page < 1 || page >= h_.pages)
    damaged("page number " + std::to_string(page) + " out of range");
  // A sound operation reads a few pages; past that, one that reads more pages than the file
  // holds, twice over, is going round in circles.
  if (++reads_ > budget_ && !budgetFromFile_) {
    // Reads are counted over this Tree's whole life. The first time they pass the starting budget
    // of 4 * 40 = 160, the budget grows once by twice the page count: with 50 pages it becomes
    // 260.
    budget_ += 2 * std::min(h_.pages, file_.pageCount());
    budgetFromFile_ = true;
  }
  if (reads_ > budget_) damaged("the tree leads round in circles");
  file_.read(page, buf);
  std::uint32_t count = get32(buf.data());
  if (count > static_cast<std::uint32_t>(h_.layout.keysPerPage))
    damaged("page " + std::to_string(page) + " holds more keys than a page can");
}

void Tree::push(std::uint32_t page) {
  if (path_.size() >= static_cast<std::size_t>(kMaxDepth)) damaged("the tree is too deep");
  for (const Level& l : path_)
    if (l.page == page) damaged("page " + std::to_string(page) + " is its own descendant");
  path_.push_back(Level{page, {}, 0});
  readPage(page, path_.back().buf);
}

// Separators of interior nodes carry the key and record number of the last entry of their
// subtree. Indexes written by other programs may leave the record number 0: the separator
// then stands for every record number of its key, high or low as the search needs.
int Tree::compareSeparator(Level& l, int i, const Probe& probe, bool unknownHigh) {
  Node n = node(l);
  std::uint32_t recno = n.recno(static_cast<std::uint32_t>(i));
  // With unknownHigh a recno of 0 sorts after every record of its key; otherwise it stays 0, below
  // any real probe recno.
  if (recno == 0 && unknownHigh) recno = 0xFFFFFFFF;
  return compareEntry(h_.layout, n.key(static_cast<std::uint32_t>(i)), recno, probe);
}

namespace {
std::uint32_t childAt(Node& n, int i) {
  return n.child(static_cast<std::uint32_t>(i));
}
}  // namespace

bool Tree::seekForward(const Probe& probe, bool strict) {
  path_.clear();
  push(h_.root);
  for (;;) {
    Level& l = path_.back();
    Node n = node(l);
    int count = static_cast<int>(n.count());
    int i = 0;
    if (n.leaf()) {
      while (i < count) {
        int c = compareEntry(h_.layout, n.key(static_cast<std::uint32_t>(i)),
                             n.recno(static_cast<std::uint32_t>(i)), probe);
        // Stops at the first item at or past the probe; i may reach count, and settleForward then
        // moves on to the next leaf.
        if (strict ? c > 0 : c >= 0) break;
        ++i;
      }
      l.idx = i;
      break;
    }
    while (i < count) {
      // Separators are upper bounds, so the first one not below the probe picks the child, and i
      // == count takes the trailing child. An unknown recno counts high so the descent errs left,
      // and landing a leaf too early is repaired by stepping forward.
      int c = compareSeparator(l, i, probe, true);
      if (strict ? c > 0 : c >= 0) break;
      ++i;
    }
    l.idx = i;
    std::uint32_t child = childAt(n, i);
    if (child == 0) damaged("interior page " + std::to_string(l.page) + " lacks a child");
    push(child);
  }
  if (!settleForward()) return false;
  checkOrder(probe, true, strict);
  return true;
}

bool Tree::seekBackward(const Probe& probe, bool strict) {
  path_.clear();
  push(h_.root);
  for (;;) {
    Level& l = path_.back();
    Node n = node(l);
    int count = static_cast<int>(n.count());
    int i = 0;
    if (n.leaf()) {
      while (i < count) {
        int c = compareEntry(h_.layout, n.key(static_cast<std::uint32_t>(i)),
                             n.recno(static_cast<std::uint32_t>(i)), probe);
        if (strict ? c >= 0 : c > 0) break;
        ++i;
      }
      // The last item before the probe; -1 when this leaf has none, which settleBackward then
      // repairs.
      l.idx = i - 1;
      break;
    }
    while (i < count && compareSeparator(l, i, probe, false) < 0) ++i;
    // Here an unknown recno counts low so the descent errs right, and landing a leaf too far is
    // repaired by stepping back.
    l.idx = i;
    std::uint32_t child = childAt(n, i);
    if (child == 0) damaged("interior page " + std::to_string(l.page) + " lacks a child");
    push(child);
  }
  if (!settleBackward()) return false;
  checkOrder(probe, false, strict);
  return true;
}

void Tree::checkOrder(const Probe& probe, bool forward, bool strict) {
  int c = compareEntry(h_.layout, key(), recno(), probe);
  bool ok = forward ? (strict ? c > 0 : c >= 0) : (strict ? c < 0 : c <= 0);
  if (!ok) damaged("keys out of order");
}

void Tree::descendEdge(bool leftmost) {
  for (;;) {
    Level& l = path_.back();
    Node n = node(l);
    int count = static_cast<int>(n.count());
    if (n.leaf()) {
      // On an empty leaf either index is off the end, so the settle step that follows reports no
      // entry.
      l.idx = leftmost ? 0 : count - 1;
      return;
    }
    l.idx = leftmost ? 0 : count;
    std::uint32_t child = childAt(n, l.idx);
    if (child == 0) damaged("interior page " + std::to_string(l.page) + " lacks a child");
    push(child);
  }
}

bool Tree::stepLeaf(bool forward) {
  path_.pop_back();
  while (!path_.empty()) {
    Level& l = path_.back();
    // The nearest ancestor with an unvisited child in this direction is the turning point;
    // children run 0..count.
    if (forward ? l.idx < static_cast<int>(node(l).count()) : l.idx > 0) {
      l.idx += forward ? 1 : -1;
      Node n = node(l);
      std::uint32_t child = childAt(n, l.idx);
      if (child == 0) damaged("interior page " + std::to_string(l.page) + " lacks a child");
      push(child);
      descendEdge(forward);
      return true;
    }
    path_.pop_back();
  }
  return false;
}

bool Tree::next() {
  // The key is copied because stepping to another leaf pops the buffer it points into; the strict
  // check then demands a strictly greater entry.
  const std::vector<unsigned char> previous(key(), key() + h_.layout.keyLength);
  const std::uint32_t previousRecno = recno();
  ++path_.back().idx;
  if (!settleForward()) return false;
  checkOrder(Probe{previous.data(), previousRecno}, true, true);
  return true;
}

bool Tree::settleForward() {
  while (path_.back().idx >= static_cast<int>(node(path_.back()).count()))
    if (!stepLeaf(true)) return false;
  return true;
}

bool Tree::settleBackward() {
  while (path_.back().idx < 0)
    if (!stepLeaf(false)) return false;
  return true;
}

bool Tree::stepWithinLeaf(std::uint32_t page, int idx, const Probe& entry, bool forward) {
  if (page < 1 || page >= h_.pages) return false;
  path_.clear();
  path_.push_back(Level{page, {}, 0});
  Level& l = path_.back();
  readPage(page, l.buf);
  Node n = node(l);
  int count = static_cast<int>(n.count());
  int to = forward ? idx + 1 : idx - 1;
  if (!n.leaf() || idx < 0 || idx >= count || to < 0 || to >= count) return false;
  auto at = static_cast<std::uint32_t>(idx);
  // The entry must still sit at idx; otherwise the page has changed since the earlier move.
  if (compareEntry(h_.layout, n.key(at), n.recno(at), entry) != 0) return false;
  l.idx = to;
  int c = compareEntry(h_.layout, key(), recno(), entry);
  // An out-of-order neighbour gives false rather than damage, which leaves the caller to search.
  return forward ? c > 0 : c < 0;
}

bool Tree::seekWithinLeaf(std::uint32_t page, const Probe& probe) {
  if (page < 1 || page >= h_.pages) return false;
  path_.clear();
  path_.push_back(Level{page, {}, 0});
  Level& l = path_.back();
  readPage(page, l.buf);
  Node n = node(l);
  int count = static_cast<int>(n.count());
  if (!n.leaf() || count == 0) return false;
  auto compareAt = [&](int i) {
    auto at = static_cast<std::uint32_t>(i);
    return compareEntry(h_.layout, n.key(at), n.recno(at), probe);
  };
  // The probe must lie above item 0 and not above the last item, so the scan from 1 stops by count
  // - 1. For example, items 10, 20, 30 with probe 25 give index 2.
  if (compareAt(0) >= 0 || compareAt(count - 1) < 0) return false;
  int i = 1;
  while (compareAt(i) < 0) ++i;
  l.idx = i;
  return true;
}

bool Tree::first() {
  path_.clear();
  push(h_.root);
  descendEdge(true);
  return settleForward();
}

bool Tree::last() {
  path_.clear();
  push(h_.root);
  descendEdge(false);
  return settleBackward();
}

const unsigned char* Tree::key() const {
  const Level& l = path_.back();
  return l.buf.data() + 4 + l.idx * h_.layout.itemSize + 8;
}

std::uint32_t Tree::recno() const {
  const Level& l = path_.back();
  return get32(l.buf.data() + 4 + l.idx * h_.layout.itemSize + 4);
}

void Tree::insert(const Probe& entry) {
  // An equal entry means a duplicate, which is left as it is.
  if (seekForward(entry, false)) {
    if (compareEntry(h_.layout, key(), recno(), entry) == 0) return;
  } else {
    path_.clear();
    push(h_.root);
    // No entry lies at or after the new one, so it goes after the last item of the rightmost leaf.
    descendEdge(false);
    ++path_.back().idx;
  }
  insertUp(static_cast<int>(path_.size()) - 1, 0, entry.recno, entry.key, 0);
}

// Puts an item at the position path_[level].idx: in a leaf the entry itself; in an interior
// node the separator of a child that has just split in two, the new right half being
// rightPage. A full page splits and passes its own separator up.
void Tree::insertUp(int level, std::uint32_t child, std::uint32_t recno, const unsigned char* key,
                    std::uint32_t rightPage) {
  const Layout& lay = h_.layout;
  Level& l = path_[static_cast<std::size_t>(level)];
  // Double size, so that the item beyond keysPerPage and the trailing child word fit before the
  // split.
  std::array<unsigned char, 2 * kPageSize> wide{};
  std::copy(l.buf.begin(), l.buf.end(), wide.begin());
  Node n(wide.data(), lay);
  bool leaf = rightPage == 0;
  auto pos = static_cast<std::uint32_t>(l.idx);
  n.openGap(pos);
  // In an interior node, openGap has moved the split child's item to pos + 1. Position pos now
  // bounds the left half, and pos + 1 keeps the old separator with the right half as its child.
  n.set(pos, child, recno, key);
  if (!leaf) n.setChild(pos + 1, rightPage);
  std::uint32_t count = n.count() + 1;
  n.setCount(count);

  if (count <= static_cast<std::uint32_t>(lay.keysPerPage)) {
    std::copy(wide.begin(), wide.begin() + kPageSize, l.buf.begin());
    file_.write(l.page, l.buf);
    return;
  }

  // Split: the left half keeps the page, the right half goes to a new page at the end.
  std::uint32_t m = count / 2;
  // With 25 items m = 12: a leaf keeps items 0..11, gives 12..24 to the right page and uses item
  // 11 as separator. An interior node keeps items 0..11 and child 12, sends item 12 up, and gives
  // 13..24 and the trailing child to the right page.
  std::uint32_t rightFrom = leaf ? m : m + 1;
  std::uint32_t newPage = h_.pages++;
  Page right{};
  Node r(right.data(), lay);
  std::size_t bytes = (count - rightFrom) * lay.itemSize + 4;
  std::copy(n.item(rightFrom), n.item(rightFrom) + bytes, r.item(0));
  r.setCount(count - rightFrom);

  std::uint32_t sep = leaf ? m - 1 : m;
  std::uint32_t sepRecno = n.recno(sep);
  std::array<unsigned char, kMaxKeyLength> sepKey{};
  std::copy(n.key(sep), n.key(sep) + lay.keyLength, sepKey.begin());

  Page left{};
  std::copy(wide.begin(), wide.begin() + 4 + m * lay.itemSize + 4, left.begin());
  if (leaf) put32(left.data() + 4 + m * lay.itemSize, 0);
  Node(left.data(), lay).setCount(m);

  file_.write(newPage, right);
  file_.write(l.page, left);
  std::uint32_t leftPage = l.page;

  if (level == 0) {
    // A root split adds a level: a new root holding one separator, with the two halves as its
    // children.
    std::uint32_t rootPage = h_.pages++;
    Page root{};
    Node rn(root.data(), lay);
    rn.set(0, leftPage, sepRecno, sepKey.data());
    rn.setChild(1, newPage);
    rn.setCount(1);
    file_.write(rootPage, root);
    h_.root = rootPage;
    return;
  }
  insertUp(level - 1, leftPage, sepRecno, sepKey.data(), newPage);
}

bool Tree::remove(const Probe& entry) {
  if (!seekForward(entry, false)) return false;
  if (compareEntry(h_.layout, key(), recno(), entry) != 0) return false;
  int leafLevel = static_cast<int>(path_.size()) - 1;
  Level& l = path_.back();
  Node n = node(l);
  auto idx = static_cast<std::uint32_t>(l.idx);
  std::uint32_t count = n.count();
  bool wasLast = idx + 1 == count;
  n.closeGap(idx);
  n.setCount(--count);
  // Bytes past the new last item are zeroed, so the page keeps no stale items or child word.
  std::fill(l.buf.begin() + 4 + count * h_.layout.itemSize, l.buf.end(), 0);
  // An emptied leaf is written empty before its parent drops it, which stepWithinLeaf relies on.
  if (count == 0 && leafLevel > 0) {
    file_.write(l.page, l.buf);
    path_.pop_back();
    removeChild(leafLevel - 1);
    return true;
  }
  file_.write(l.page, l.buf);
  // Removing a leaf's last item lowers its upper bound to the new last entry; when the leaf is the
  // root, level -1 leaves nothing to lower.
  if (wasLast && count > 0) lowerSeparators(leafLevel - 1, n.recno(count - 1), n.key(count - 1));
  return true;
}

// The subtree under path_[level].idx has become empty: drop it from that node.
void Tree::removeChild(int level) {
  const Layout& lay = h_.layout;
  Level& l = path_[static_cast<std::size_t>(level)];
  Node n = node(l);
  std::uint32_t count = n.count();
  auto idx = static_cast<std::uint32_t>(l.idx);
  // A node whose only child emptied is itself empty, so its parent drops it in turn, and a root in
  // that state is zeroed into an empty leaf.
  if (count == 0) {
    if (level == 0) {
      l.buf.fill(0);
      file_.write(l.page, l.buf);
      return;
    }
    path_.pop_back();
    removeChild(level - 1);
    return;
  }
  std::array<unsigned char, kMaxKeyLength> sepKey{};
  std::uint32_t sepRecno = 0;
  bool lowered = idx == count;
  if (lowered) {
    // The last child goes: the one before it becomes the trailing child, and its separator
    // becomes the node's new upper bound.
    sepRecno = n.recno(count - 1);
    std::copy(n.key(count - 1), n.key(count - 1) + lay.keyLength, sepKey.begin());
    n.setCount(count - 1);
    std::fill(l.buf.begin() + 4 + (count - 1) * lay.itemSize + 4, l.buf.end(), 0);
  } else {
    n.closeGap(idx);
    n.setCount(count - 1);
    std::fill(l.buf.begin() + 4 + (count - 1) * lay.itemSize + 4, l.buf.end(), 0);
  }
  file_.write(l.page, l.buf);
  if (lowered) lowerSeparators(level - 1, sepRecno, sepKey.data());

  // An interior root left with a single child hands the root over to it.
  Page root;
  // Collapses chains of keyless interior roots, bounded by kMaxDepth; only h_.root changes, and no
  // page is freed.
  for (int guard = 0; guard < kMaxDepth; ++guard) {
    readPage(h_.root, root);
    Node rn(root.data(), lay);
    if (rn.leaf() || rn.count() != 0) break;
    h_.root = rn.child(0);
  }
}

// The subtree under path_[from].idx now ends at (key, recno): the nearest ancestor separator
// that bounds it takes that value, so other readers descend straight to it.
void Tree::lowerSeparators(int from, std::uint32_t recno, const unsigned char* key) {
  std::array<unsigned char, kMaxKeyLength> k{};
  std::copy(key, key + h_.layout.keyLength, k.begin());
  for (int level = from; level >= 0; --level) {
    Level& l = path_[static_cast<std::size_t>(level)];
    Node n = node(l);
    // The first ancestor that took a child other than its trailing one holds the separator
    // bounding this subtree; trailing children have no separator, so the climb goes on past them.
    if (l.idx < static_cast<int>(n.count())) {
      auto i = static_cast<std::uint32_t>(l.idx);
      n.set(i, n.child(i), recno, k.data());
      file_.write(l.page, l.buf);
      return;
    }
  }
}

void Tree::forEach(const std::function<void(const unsigned char*, std::uint32_t)>& visit) {
  // seen catches a page reached by two paths, and previous checks that entries rise strictly
  // across all leaves.
  std::unordered_set<std::uint32_t> seen;
  std::vector<unsigned char> previous;
  std::uint32_t previousRecno = 0;
  const Layout& lay = h_.layout;
  std::function<void(std::uint32_t, int)> walk = [&](std::uint32_t page, int depth) {
    if (depth > kMaxDepth) damaged("the tree is too deep");
    if (!seen.insert(page).second) damaged("page " + std::to_string(page) + " is reached twice");
    Page buf;
    readPage(page, buf);
    Node n(buf.data(), lay);
    std::uint32_t count = n.count();
    if (n.leaf()) {
      for (std::uint32_t i = 0; i < count; ++i) {
        if (!previous.empty() &&
            compareEntry(lay, n.key(i), n.recno(i), Probe{previous.data(), previousRecno}) <= 0)
          damaged("keys out of order");
        previous.assign(n.key(i), n.key(i) + lay.keyLength);
        previousRecno = n.recno(i);
        visit(n.key(i), n.recno(i));
      }
      return;
    }
    for (std::uint32_t i = 0; i <= count; ++i) {
      std::uint32_t child = n.child(i);
      if (child == 0) damaged("interior page " + std::to_string(page) + " lacks a child");
      walk(child, depth + 1);
    }
  };
  walk(h_.root, 1);
}

}  // namespace mx::platform::ndx
