/*
 * Builds a whole NDX image in memory and writes it in one replacement. Entries are sorted through
 * an array of entry numbers, with ties broken by record number. Level sizes are computed first so
 * that the image is allocated once. Leaves fill from page 1 in runs of near-equal length, and each
 * interior level above them takes runs of children, storing each child's page with the key and
 * record number of its last entry. Page 0 then receives the header naming the root.
 */
#include "platform/ndx_build.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "platform/ndx_file.h"
#include "platform/replace_file.h"

namespace mx::platform::ndx {

namespace {

// A written page and the sorted position of its last entry, which its parent stores as the
// separator.
struct Built {
  std::uint32_t page;
  std::uint32_t last;  // sorted position of the last entry under it
};

// Splits n things into `parts` runs whose lengths differ by at most one.
std::uint32_t runLength(std::uint32_t n, std::uint32_t parts, std::uint32_t i) {
  // n = 10 in 3 parts gives runs of 4, 3 and 3.
  return n / parts + (i < n % parts ? 1 : 0);
}

// Written whole through the one file writer; the move into place locks the index it replaces,
// so that readers of the old file finish first and are then sent to the new one.
void writeWhole(const std::filesystem::path& file, const std::vector<unsigned char>& image) {
  FileReplacement out(file);
  out.write(image.data(), image.size());
  // File::replace locks the old index, renames the new one over it and empties the old one.
  out.commit([](const std::filesystem::path& temporary, const std::filesystem::path& target) {
    File::replace(target, temporary);
  });
}

}  // namespace

void writeIndexFile(const std::filesystem::path& file, const std::string& expression,
                    const Layout& lay, const std::vector<unsigned char>& keys,
                    const std::vector<std::uint32_t>& recnos, const TableStamp* stamp) {
  const auto n = static_cast<std::uint32_t>(recnos.size());
  const auto kl = static_cast<std::size_t>(lay.keyLength);
  const auto kpp = static_cast<std::uint32_t>(lay.keysPerPage);

  // Only entry numbers are sorted, so the keys never move.
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  const unsigned char* k = keys.data();
  if (lay.type == KeyType::Character) {
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      int c = std::memcmp(k + a * kl, k + b * kl, kl);
      return c != 0 ? c < 0 : recnos[a] < recnos[b];
    });
  } else {
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      int c = compareKeys(lay, k + a * kl, k + b * kl);
      return c != 0 ? c < 0 : recnos[a] < recnos[b];
    });
  }

  // Level sizes first, so that the image is allocated once.
  std::vector<std::uint32_t> levelNodes{std::max<std::uint32_t>(1, (n + kpp - 1) / kpp)};
  while (levelNodes.back() > 1) levelNodes.push_back((levelNodes.back() + kpp) / (kpp + 1));
  // An interior node holds up to kpp + 1 children; with kpp 10 and 250 entries that is 25 leaves,
  // 3 interior nodes, 1 root and the header page: 30 pages.
  std::uint32_t pages = 1 + std::accumulate(levelNodes.begin(), levelNodes.end(), 0u);
  std::vector<unsigned char> image(std::size_t(pages) * kPageSize, 0);
  auto pageAt = [&](std::uint32_t p) { return image.data() + std::size_t(p) * kPageSize; };

  std::uint32_t nextPage = 1;
  std::vector<Built> level;
  std::uint32_t leaves = levelNodes[0];
  level.reserve(leaves);
  std::uint32_t at = 0;
  for (std::uint32_t j = 0; j < leaves; ++j) {
    std::uint32_t count = runLength(n, leaves, j);
    Node node(pageAt(nextPage), lay);
    node.setCount(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t e = order[at + i];
      node.set(i, 0, recnos[e], k + e * kl);
    }
    at += count;
    // at is 0 only for the single empty leaf built when there are no entries.
    level.push_back({nextPage++, at == 0 ? 0 : at - 1});
  }

  for (std::size_t l = 1; l < levelNodes.size(); ++l) {
    std::vector<Built> upper;
    upper.reserve(levelNodes[l]);
    auto children = static_cast<std::uint32_t>(level.size());
    std::uint32_t c = 0;
    for (std::uint32_t j = 0; j < levelNodes[l]; ++j) {
      std::uint32_t count = runLength(children, levelNodes[l], j);
      Node node(pageAt(nextPage), lay);
      // A node of count children stores count - 1 keys; the last child is a bare pointer.
      node.setCount(count - 1);
      for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const Built& child = level[c + i];
        std::uint32_t e = order[child.last];
        node.set(i, child.page, recnos[e], k + e * kl);
      }
      node.setChild(count - 1, level[c + count - 1].page);
      // A node's last entry is its last child's, so separators come from the leaves upward.
      upper.push_back({nextPage++, level[c + count - 1].last});
      c += count;
    }
    level = std::move(upper);
  }

  Header h;
  // Only the root is left; with a single leaf no interior level exists, and that leaf is the root.
  h.root = level.front().page;
  h.pages = pages;
  h.layout = lay;
  h.expression = expression;
  Page head;
  encodeHeader(h, head);
  if (stamp) writeStamp(head, *stamp);
  std::copy(head.begin(), head.end(), image.begin());
  writeWhole(file, image);
}

}  // namespace mx::platform::ndx
