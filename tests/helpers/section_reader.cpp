// Another copy of the program reading section records while the tests rebuild the index files
// under it: `section_reader FOLDER COMPANIES`. Opens SOCDATOS with its index, prints "ready",
// then seeks the "B " section of every company 1..COMPANIES again and again, checking that the
// record found is that company's (EMPRESA, APARTADO and the first value, which holds the
// company number), until a file STOP appears in the folder. Prints "reads R wrong W miss M".
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/table.h"

using mx::platform::Table;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path folder = argv[1];
  const int companies = std::stoi(argv[2]);
  try {
    Table::setDeletedHidden(true);
    auto datos = Table::open(folder / "SOCDATOS.DBF");
    datos->attachIndex(folder / "SOCDATOS.NDX");
    std::cout << "ready" << std::endl;
    long reads = 0, wrong = 0, miss = 0;
    while (!std::filesystem::exists(folder / "STOP")) {
      for (int c = 1; c <= companies; ++c) {
        char key[16];
        std::snprintf(key, sizeof key, "%3dB ", c);
        ++reads;
        if (!datos->seek(key)) {
          ++miss;
          continue;
        }
        if (static_cast<int>(datos->getNumber("EMPRESA")) != c ||
            datos->getText("APARTADO") != "B " || static_cast<int>(datos->getNumber(3)) != c)
          ++wrong;
      }
    }
    std::cout << "reads " << reads << " wrong " << wrong << " miss " << miss << std::endl;
  } catch (const std::exception& e) {
    std::cout << "error " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
