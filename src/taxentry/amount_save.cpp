#include "taxentry/amount_save.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "store/company_state.h"
#include "store/record_lock.h"
#include "store/sections.h"
#include "store/tables.h"

namespace mx::taxentry {

namespace {

// What one record of a section write receives: `values` into the slots from `first` on.
// A record without values is only made to exist.
struct RecordSlots {
  int first = 1;
  std::vector<double> values;
};

template <typename... Parts>
std::vector<double> joined(const Parts&... parts) {
  std::vector<double> all;
  (all.insert(all.end(), std::begin(parts), std::end(parts)), ...);
  return all;
}

// Walks the records of a section in order: a missing record is appended with the key and
// zeros; a record with values is locked and gets them, its other slots untouched. Every lock taken
// is released at the end. Waits for other users' locks without limit.
void writeSlots(platform::Table& datos, int company, std::string_view code,
                const std::vector<RecordSlots>& records) {
  const std::string key = store::sectionKey(company, code);
  std::vector<std::uint32_t> locked;
  bool on = datos.seek(key);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) {
      datos.skip(1);
      on = !datos.eof() && datos.currentKey() == key;
    }
    const RecordSlots& r = records[i];
    if (!on) {
      // A new record carries zeros, not blanks, in every slot: other tools read blanks as
      // missing values.
      store::ADDREC(datos, 0);
      datos.put(1, static_cast<double>(company));
      datos.put(2, code);
      for (int k = 1; k <= store::kValueSlots; ++k) datos.put(store::kFirstValueField - 1 + k, 0.0);
    } else if (!r.values.empty()) {
      store::RECLOCK(datos, 0);
    } else {
      continue;
    }
    locked.push_back(datos.recno());
    for (std::size_t k = 0; k < r.values.size(); ++k)
      datos.put(store::kFirstValueField - 1 + r.first + static_cast<int>(k), r.values[k]);
  }
  for (const std::uint32_t recno : locked) datos.unlockRecord(recno);
}

// Every save of these screens: ESTADO, CUENTA and MEMORIA of the company back to "  ", and
// all tables flushed when MMEMDOS is "-".
void afterSave(platform::WorkAreas& areas, int company) {
  store::resetCompanyStates(areas["EMPRE"], company, true);
  store::flushWhenAsked(areas);
}

}  // namespace

void saveBalance(platform::WorkAreas& areas, int company, const store::WorkingSet& ws) {
  writeSlots(areas["DATOS"], company, "B ",
             {{1, joined(ws.A_ACTI1)},
              {1, joined(ws.A_PASI1)},
              {1, joined(ws.A_ACTI2)},
              {1, joined(ws.A_PASI2)}});
  afterSave(areas, company);
}

void saveProfitAndLoss(platform::WorkAreas& areas, int company, const store::WorkingSet& ws) {
  platform::Table& datos = areas["DATOS"];
  writeSlots(datos, company, "B ", {{}, {10, {ws.A_PASI1[9]}}, {}, {10, {ws.A_PASI2[9]}}});
  writeSlots(datos, company, "PE",
             {{1, joined(ws.A_RESU1, ws.A_DIST1)}, {1, joined(ws.A_RESU2, ws.A_DIST2)}});
  afterSave(areas, company);
}

}  // namespace mx::taxentry
