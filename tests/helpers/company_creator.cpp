// Creates one company in the working folder it is started in, answering "+" (the next free
// number) at the number prompt, as another copy of the program would: `company_creator`.
// Prints "ready" once its tables are open, starts when a line arrives on its input, and
// prints "created <n>" afterwards.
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

int main() {
  using namespace mx;
  platform::VirtualConsole console;
  platform::setConsole(&console);
  store::settings().setText("MMEMAVISO", "");
  platform::Table::setDeletedHidden(true);
  std::string failure;
  if (!store::openTables(store::areas(), std::filesystem::current_path(), failure)) {
    std::cout << "failed " << failure << std::endl;
    return 1;
  }
  store::runState().MNUMERO = 999;
  console.type('+');
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  const bool created = taxentry::createCompany();
  std::cout << (created ? "created " + std::to_string(static_cast<int>(store::runState().MNUMERO))
                        : std::string("left"))
            << std::endl;
  store::areas().closeAll();
  return created ? 0 : 1;
}
