// Company 7 in work for the entry screens' tests: the scratch folder's tables opened in the
// program's work areas, the company appended with the given text fields and made the
// declaration in work.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "../shell/shell_fixture.h"
#include "../store/store_fixture.h"
#include "store/run_state.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::taxentry::testing {

inline constexpr int kCompany = 7;

class CompanyTest : public shell::testing::ShellTest {
 protected:
  // Opens the folder's tables and puts company 7, with `fields` (name and text), in work.
  void openWithCompany(std::initializer_list<std::pair<const char*, const char*>> fields) {
    std::string failure;
    ASSERT_TRUE(store::openTables(store::areas(), folder.path(), failure)) << failure;
    platform::Table& empre = store::areas()["EMPRE"];
    empre.appendBlank();
    empre.put("NUMERO", static_cast<double>(kCompany));
    for (const auto& [name, text] : fields) empre.put(name, text);
    empre.unlockAll();
    store::runState().MNUMERO = kCompany;
  }

  std::string companyField(const char* name) {
    platform::Table& empre = store::areas()["EMPRE"];
    EXPECT_TRUE(empre.seek(static_cast<double>(kCompany)));
    return empre.getText(name);
  }

  store::testing::ScratchFolder folder;
};

}  // namespace mx::taxentry::testing
