// Another user of a table, for the multi-process tests of the table engine. Commands:
//   lock TABLE RECNO       lock a record, print "locked" or "busy", hold it until stdin closes
//   locktable TABLE        the same with the whole table
//   append TABLE NDX COMPANY N [PAUSE]   open the index (building it when missing or out of
//                          step), print "ready", wait for a line on stdin, then append N
//                          section records of COMPANY ("B ", VALOR1 = 1..N), each keyed PAUSE
//                          microseconds after its append, and print "done"
//   appendmany TABLE N     print "ready", wait for a line, append N blank records (no index)
//                          as fast as it can, print "done"
//   write TABLE NDX KEY VALUE    seek KEY, lock it, write VALOR1, unlock
//   read TABLE NDX KEY     seek KEY and print VALOR1 (or "miss")
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/table.h"

using mx::platform::Table;
using mx::platform::TableError;

namespace {
void holdUntilStdinCloses() {
  std::string line;
  while (std::getline(std::cin, line)) {
  }
}

int run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "lock" && argc == 4) {
    auto table = Table::open(argv[2]);
    std::cout << (table->lockRecord(static_cast<std::uint32_t>(std::stoul(argv[3]))) ? "locked"
                                                                                     : "busy")
              << std::endl;
    holdUntilStdinCloses();
    return 0;
  }
  if (command == "locktable" && argc == 3) {
    auto table = Table::open(argv[2]);
    std::cout << (table->lockTable() ? "locked" : "busy") << std::endl;
    holdUntilStdinCloses();
    return 0;
  }
  if (command == "append" && (argc == 6 || argc == 7)) {
    const int pause = argc == 7 ? std::stoi(argv[6]) : 0;
    auto table = Table::open(argv[2]);
    table->openIndex(argv[3], "str(EMPRESA)+APARTADO");
    const double company = std::stod(argv[4]);
    const int count = std::stoi(argv[5]);
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 1; i <= count; ++i) {
      table->appendBlank();
      if (pause > 0) ::usleep(static_cast<useconds_t>(pause));
      table->put("EMPRESA", company);
      table->put("APARTADO", "B ");
      table->put("VALOR1", double(i));
      table->unlockRecord(table->recno());
    }
    std::cout << "done" << std::endl;
    return 0;
  }
  // Appends `count` sections of the company at once and brings the index's stamp up to date,
  // then keeps the table open (and its change mark on the index) until its input closes.
  if (command == "appendhold" && argc == 6) {
    auto table = Table::open(argv[2]);
    table->openIndex(argv[3], "str(EMPRESA)+APARTADO");
    for (int i = 1; i <= std::stoi(argv[5]); ++i) {
      table->appendBlank();
      table->put("EMPRESA", std::stod(argv[4]));
      table->put("APARTADO", "B ");
      table->unlockAll();
    }
    table->flush();
    std::cout << "done" << std::endl;
    holdUntilStdinCloses();
    return 0;
  }
  if (command == "appendmany" && argc == 4) {
    auto table = Table::open(argv[2]);
    const int count = std::stoi(argv[3]);
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int i = 1; i <= count; ++i) {
      table->appendBlank();
      table->unlockAll();
    }
    std::cout << "done" << std::endl;
    return 0;
  }
  if (command == "write" && argc == 6) {
    auto table = Table::open(argv[2]);
    table->attachIndex(argv[3]);
    if (!table->seek(argv[4]) || !table->lockRecord()) return 2;
    table->put("VALOR1", std::stod(argv[5]));
    table->unlockAll();
    return 0;
  }
  if (command == "read" && argc == 5) {
    auto table = Table::open(argv[2]);
    table->attachIndex(argv[3]);
    if (table->seek(argv[4]))
      std::cout << table->getNumber("VALOR1") << std::endl;
    else
      std::cout << "miss" << std::endl;
    return 0;
  }
  std::cerr << "usage: table_peer lock|locktable|append|appendmany|write|read ...\n";
  return 64;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const TableError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
