// Holds a lock on a table for another process's test: `lock_holder <table> record <n>` locks
// record n, `lock_holder <table> table` the whole table. Prints "locked" once it holds the lock
// and keeps it until a line (or the end) arrives on its input.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/table.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: lock_holder <table> record <n> | table\n";
    return 2;
  }
  auto table = mx::platform::Table::open(argv[1]);
  const std::string what = argv[2];
  bool held = false;
  if (what == "record" && argc == 4)
    held = table->lockRecord(static_cast<std::uint32_t>(std::atoi(argv[3])));
  else if (what == "table")
    held = table->lockTable();
  if (!held) {
    std::cout << "refused" << std::endl;
    return 1;
  }
  std::cout << "locked" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  table->unlockAll();
  return 0;
}
