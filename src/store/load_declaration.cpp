#include "store/load_declaration.h"

#include "store/sections.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace mx::store {

std::vector<SectionValues> TableSectionSource::numeric(std::string_view code) {
  return readNumericList(datos_, company_, code);
}

std::vector<std::string> TableSectionSource::text(std::string_view code) {
  return readList(carac_, company_, code);
}

bool F_DATOSINI(int number) {
  platform::WorkAreas& a = areas();
  TableSectionSource source(*a.slot(kSlotDatos), *a.slot(kSlotCarac), number);
  loadWorkingSet(workingSet(), source);
  a.select(kSlotEmpre);
  return true;
}

}  // namespace mx::store
