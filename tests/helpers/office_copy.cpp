// One copy of the program at work in the folder it is started in, for the sharing tests of the
// four tables: `office_copy COMPANIES`. Opens the tables as start-up does, prints the inode of
// each index file it then uses ("SOCEMPRE.NDX 1234"...) and "ready", waits for a line on its
// input, then COMPANIES times creates a company with "+" (printing "created <n>") and saves
// three sections of it, each record appended and then keyed as the section writer does
// (SOCDATOS "B " and "PE" with V01 = n * 10 + 1 and + 2, SOCCARAC "I1" with the text "n").
// Prints "done" at the end, "failed <why>" on an error.
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/table.h"
#include "platform/virtual_console.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "taxentry/new_company.h"

namespace {
using namespace mx;

void saveSection(platform::Table& table, int company, const char* code, int field,
                 const std::string& text, double value) {
  table.appendBlank();
  table.put("EMPRESA", static_cast<double>(company));
  table.put("APARTADO", code);
  if (field == 0)
    table.put("TEXTO", text);
  else
    table.put(field, value);
  table.unlockRecord(table.recno());
}

int run(int companies) {
  platform::VirtualConsole console;
  platform::setConsole(&console);
  store::settings().setText("MMEMAVISO", "");
  platform::Table::setDeletedHidden(true);
  std::string failure;
  if (!store::openTables(store::areas(), std::filesystem::current_path(), failure)) {
    std::cout << "failed " << failure << std::endl;
    return 1;
  }
  for (const store::TableInfo& info : store::tableInfos()) {
    struct stat st {};
    ::stat(std::string(info.index).c_str(), &st);
    std::cout << info.index << ' ' << st.st_ino << '\n';
  }
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  platform::Table& datos = *store::areas().slot(store::kSlotDatos);
  platform::Table& carac = *store::areas().slot(store::kSlotCarac);
  for (int i = 0; i < companies; ++i) {
    store::runState().MNUMERO = 999;
    console.type('+');
    if (!taxentry::createCompany()) {
      std::cout << "failed to create" << std::endl;
      return 1;
    }
    const int n = static_cast<int>(store::runState().MNUMERO);
    std::cout << "created " << n << std::endl;
    saveSection(datos, n, "B ", store::kFirstValueField, "", n * 10 + 1);
    saveSection(datos, n, "PE", store::kFirstValueField, "", n * 10 + 2);
    saveSection(carac, n, "I1", 0, std::to_string(n), 0);
  }
  std::cout << "done" << std::endl;
  store::areas().closeAll();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc > 1 ? std::stoi(argv[1]) : 1);
  } catch (const std::exception& e) {
    std::cout << "failed " << e.what() << std::endl;
    return 1;
  }
}
