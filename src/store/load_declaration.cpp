/*
 * Serves a company's sections to the working-set loader from the DATOS and CARAC work areas,
 * reading each table's sections in one pass on its first request and answering later codes from
 * that cache.
 */
#include "store/load_declaration.h"

#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::store {

std::vector<SectionValues> TableSectionSource::numeric(std::string_view code) {
  if (!numeric_) numeric_ = readCompanyNumeric(datos_, company_);
  return sectionOf(*numeric_, code);
}

std::vector<std::string> TableSectionSource::text(std::string_view code) {
  if (!text_) text_ = readCompanyLists(carac_, company_);
  return sectionOf(*text_, code);
}

bool F_DATOSINI(int number) {
  platform::WorkAreas& a = areas();
  TableSectionSource source(*a.slot(kSlotDatos), *a.slot(kSlotCarac), number);
  loadWorkingSet(workingSet(), source);
  a.select(kSlotEmpre);
  return true;
}

}  // namespace mx::store
