// make_settings <data folder> <dist folder>: writes the settings template SOCMEMOR.RES that
// ships beside the program: the built-in defaults plus the settings that have none.
#include <cstdio>
#include <filesystem>

#include "store/settings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_settings <data folder> <dist folder>\n");
    return 2;
  }
  mx::store::Settings template_;
  template_.reset();
  template_.setText("MMEMCONFIR", "-");  // a one-key answer ends its field
  template_.setText("MMEMCOLOR", "+");
  template_.setNumber("MMEMCURSOR", 1, 1);  // underline
  template_.setText("MMEMAVISO", "\a");     // sound on
  template_.setNumber("MMEMPAGINA", 66, 3);
  template_.setText("MMEMDIRANT", "ZEVA18  ");
  const std::filesystem::path file = std::filesystem::path(argv[2]) / "SOCMEMOR.RES";
  if (!template_.save(file)) {
    std::fprintf(stderr, "make_settings: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}
