// Saves the settings file the way a copy of the program does, many times over, for the test of
// copies saving at once: `settings_saver <file> <prefix> <count>` reads the file as a run
// starts, then `count` times sets one more setting of its own (prefix + three digits) and saves.
// Exits 0 when every save succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/settings.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: settings_saver <file> <prefix> <count>\n");
    return 2;
  }
  const std::filesystem::path file = argv[1];
  const std::string prefix = argv[2];
  const int count = std::atoi(argv[3]);
  mx::store::Settings& s = mx::store::settings();
  s.reset();
  if (!s.load(file)) return 1;
  s.markUnchanged();
  for (int i = 0; i < count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", i);
    s.setText(prefix + number, "x");
    if (!s.save(file)) {
      std::fprintf(stderr, "settings_saver: save %d failed\n", i);
      return 1;
    }
  }
  return 0;
}
