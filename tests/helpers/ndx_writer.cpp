// Test helper: inserts, then removes every third of, a run of section keys in an index file,
// one entry per call, as another process of the program would.
// Usage: ndx_writer FILE FIRST_RECNO COUNT
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/ndx_index.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    auto ix = mx::platform::NdxIndex::open(argv[1]);
    unsigned first = static_cast<unsigned>(std::atoi(argv[2]));
    unsigned count = static_cast<unsigned>(std::atoi(argv[3]));
    char key[8];
    for (unsigned r = first; r < first + count; ++r) {
      std::snprintf(key, sizeof key, "%3u%s", r % 97, r % 2 ? "PE" : "B ");
      ix->insert(key, r);
    }
    for (unsigned r = first; r < first + count; r += 3) {
      std::snprintf(key, sizeof key, "%3u%s", r % 97, r % 2 ? "PE" : "B ");
      ix->remove(key, r);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
