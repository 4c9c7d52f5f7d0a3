// Test helper: rebuilds an index file again and again with the same section keys, as another
// process of the program repairing it would; the last build adds the key "999ZZ" (record
// 99999) so that the reader can tell it has reached the final file.
// Usage: ndx_rebuilder FILE KEYS TIMES
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/ndx_index.h"

using mx::platform::IndexEntry;

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    unsigned keys = static_cast<unsigned>(std::atoi(argv[2]));
    int times = std::atoi(argv[3]);
    for (int t = 1; t <= times; ++t) {
      std::vector<IndexEntry> entries;
      char key[8];
      for (unsigned r = 1; r <= keys; ++r) {
        std::snprintf(key, sizeof key, "%3u%s", r % 97, r % 2 ? "PE" : "B ");
        entries.push_back({key, r});
      }
      if (t == times) entries.push_back({"999ZZ", 99999});
      mx::platform::NdxIndex::build(argv[1], "str(EMPRESA)+APARTADO",
                                    mx::platform::KeyType::Character, 5, std::move(entries));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
