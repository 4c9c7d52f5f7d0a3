/*
 * Writes the arrays edited by the balance sheet, profit and loss and equity screens into section
 * records of the DATOS table. Each save then goes through afterSave, which resets the company's
 * state fields in EMPRE and flushes. joined flattens any number of arrays into one vector, in
 * argument order, so a record's slots follow one after another.
 */
#include "taxentry/amount_save.h"

#include <iterator>
#include <vector>

#include "store/company_state.h"
#include "store/sections.h"

namespace mx::taxentry {

namespace {

template <typename... Parts>
std::vector<platform::Money> joined(const Parts&... parts) {
  std::vector<platform::Money> all;
  (all.insert(all.end(), std::begin(parts), std::end(parts)), ...);
  return all;
}

// Every save of these screens: ESTADO, CUENTA and MEMORIA of the company back to "  ", and
// all tables flushed when MMEMDOS is "-".
void afterSave(platform::WorkAreas& areas, int company) {
  store::resetCompanyStates(areas["EMPRE"], company, true);
  store::flushWhenAsked(areas);
}

}  // namespace

void saveBalance(platform::WorkAreas& areas, int company, const store::WorkingSet& ws) {
  // Each write starts at slot 1 and carries a whole array, one record per array in this order.
  store::writeSlots(areas["DATOS"], company, "B ",
                    {{1, joined(ws.A_ACTI1)},
                     {1, joined(ws.A_PASI1)},
                     {1, joined(ws.A_ACTI2)},
                     {1, joined(ws.A_PASI2)}});
  afterSave(areas, company);
}

void saveProfitAndLoss(platform::WorkAreas& areas, int company, const store::WorkingSet& ws) {
  platform::Table& datos = areas["DATOS"];
  // The empty writes hold the places of records 1 and 3, so each single value lands in records 2
  // and 4. Slot 10 is index 9 of A_PASI1 and A_PASI2.
  store::writeSlots(datos, company, "B ", {{}, {10, {ws.A_PASI1[9]}}, {}, {10, {ws.A_PASI2[9]}}});
  store::writeSlots(datos, company, "PE",
                    {{1, joined(ws.A_RESU1, ws.A_DIST1)}, {1, joined(ws.A_RESU2, ws.A_DIST2)}});
  afterSave(areas, company);
}

void saveEquity(platform::WorkAreas& areas, int company,
                const std::vector<store::SlotWrite>& records) {
  store::writeSlots(areas["DATOS"], company, "EC", records);
  afterSave(areas, company);
}

}  // namespace mx::taxentry
