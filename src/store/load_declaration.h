// F_DATOSINI: loads the working set of a company from its section records in the program's
// tables, through a SectionSource that reads SOCDATOS and SOCCARAC.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"
#include "store/sections.h"
#include "store/working_set.h"

namespace mx::store {

// Every record of each section of one company, read from the tables when asked for.
class TableSectionSource : public SectionSource {
 public:
  TableSectionSource(platform::Table& datos, platform::Table& carac, int company)
      : datos_(datos), carac_(carac), company_(company) {}
  std::vector<SectionValues> numeric(std::string_view code) override;
  std::vector<std::string> text(std::string_view code) override;

 private:
  platform::Table& datos_;
  platform::Table& carac_;
  int company_;
  // The company's sections of each table, read whole on the first request to that table:
  // a declaration's loader and its pages ask for most of them.
  std::optional<CompanySections<SectionValues>> numeric_;
  std::optional<CompanySections<std::string>> text_;
};

// Fills the program's working set from the sections of company `number` (a section that was
// never saved reads as zeros and blanks) and makes EMPRE the current table; returns true.
bool F_DATOSINI(int number);

}  // namespace mx::store
