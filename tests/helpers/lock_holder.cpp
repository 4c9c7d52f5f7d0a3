// Holds a lock on a table for another process's test: `lock_holder <table> record <n>` locks
// record n, `lock_holder <table> table` the whole table. Prints "locked" once it holds the lock
// and keeps it until a line (or the end) arrives on its input. `lock_holder <table> record <n>
// <field>` also prints, once the record is locked, the field's text between brackets.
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
  const auto recno = argc >= 4 ? static_cast<std::uint32_t>(std::atoi(argv[3])) : 0u;
  if (what == "record" && (argc == 4 || argc == 5))
    held = table->lockRecord(recno);
  else if (what == "table")
    held = table->lockTable();
  if (!held) {
    std::cout << "refused" << std::endl;
    return 1;
  }
  std::cout << "locked" << std::endl;
  if (what == "record" && argc == 5) {
    table->go(recno);
    std::cout << '[' << table->getText(argv[4]) << ']' << std::endl;
  }
  std::string line;
  std::getline(std::cin, line);
  table->unlockAll();
  return 0;
}
