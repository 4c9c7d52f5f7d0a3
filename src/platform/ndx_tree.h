// Walks and changes the B-tree of an NDX file under the caller's lock: searches that land on
// the first or last entry around a probe, steps between leaves, and insertion and removal
// with page splits. Every page is read afresh; damage found on the way throws BadIndex.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ndx_file.h"
#include "platform/ndx_page.h"

namespace mx::platform::ndx {

class Tree {
 public:
  Tree(File& file, Header& header) : file_(file), h_(header) {}

  // First entry at or after the probe (strict: after it). False when there is none.
  bool seekForward(const Probe& probe, bool strict);
  // Last entry before the probe (or at it, when not strict). False when there is none.
  bool seekBackward(const Probe& probe, bool strict);
  bool first();
  bool last();

  // From the entry at item idx of leaf page `page`, where an earlier move landed, to the next
  // (or previous) entry in that same leaf. False, with nothing moved, when the page no longer
  // holds that entry there or the neighbour lies in another leaf: the caller then searches.
  // Sound because leaves are never freed while they hold entries: a leaf that empties is
  // written empty before it leaves the tree.
  bool stepWithinLeaf(std::uint32_t page, int idx, const Probe& entry, bool forward);

  // The first entry at or after the probe, found in leaf `page` alone: when the probe lies
  // after the leaf's first entry and not after its last, the leaf holds the answer. Sound
  // because pages are never reused and a leaf keeps its place in the key order while it holds
  // entries. False, with nothing moved, otherwise: the caller then searches from the root.
  bool seekWithinLeaf(std::uint32_t page, const Probe& probe);

  // From the entry the last successful move landed on to the one after it, in this leaf or
  // the next. False when it was the last.
  bool next();
  // The entry the last successful move landed on, and where it lies.
  const unsigned char* key() const;
  std::uint32_t recno() const;
  std::uint32_t leafPage() const { return path_.back().page; }
  int leafIndex() const { return path_.back().idx; }

  // Adds the entry before the first greater one; nothing when it is already there.
  void insert(const Probe& entry);
  // Removes the entry; false when it is absent.
  bool remove(const Probe& entry);

  // Every entry in order, each page visited once.
  void forEach(const std::function<void(const unsigned char* key, std::uint32_t recno)>& visit);

 private:
  struct Level {
    std::uint32_t page;
    Page buf;
    int idx;  // child taken (interior) or item (leaf); -1 or count when off the leaf's ends
  };

  Node node(Level& l) { return Node(l.buf.data(), h_.layout); }
  void push(std::uint32_t page);
  void readPage(std::uint32_t page, Page& buf);
  void descendEdge(bool leftmost);
  // Moves to the first entry of the next leaf (forward) or the last of the previous one.
  bool stepLeaf(bool forward);
  bool settleForward();
  bool settleBackward();
  void checkOrder(const Probe& probe, bool forward, bool strict);
  int compareSeparator(Level& l, int i, const Probe& probe, bool unknownHigh);
  void insertUp(int level, std::uint32_t child, std::uint32_t recno, const unsigned char* key,
                std::uint32_t rightPage);
  void removeChild(int level);
  void lowerSeparators(int from, std::uint32_t recno, const unsigned char* key);
  [[noreturn]] void damaged(const std::string& what) const;

  File& file_;
  Header& h_;
  std::vector<Level> path_;
  std::uint32_t reads_ = 0;
  std::uint32_t budget_ = 4 * kMaxDepth;
  bool budgetFromFile_ = false;
};

}  // namespace mx::platform::ndx
