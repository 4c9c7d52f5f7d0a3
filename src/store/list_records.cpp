#include "store/list_records.h"

#include "store/deleted_visible.h"
#include "store/record_lock.h"
#include "store/sections.h"

namespace mx::store {

namespace {

constexpr int kEmpresa = 1;
constexpr int kApartado = 2;
constexpr int kTexto = 3;

std::vector<ListRecord> walk(platform::Table& carac, const std::string& key) {
  std::vector<ListRecord> out;
  for (bool on = carac.seek(key); on; on = !carac.eof() && carac.currentKey() == key) {
    out.push_back({carac.recno(), carac.getText(kTexto), carac.deleted()});
    carac.skip(1);
  }
  return out;
}

}  // namespace

std::vector<ListRecord> readListRecords(platform::Table& carac, int company,
                                        std::string_view code) {
  const DeletedRecordsVisible visible;
  return walk(carac, sectionKey(company, code));
}

void writeList(platform::Table& carac, int company, std::string_view code,
               const std::vector<std::string>& lines) {
  const DeletedRecordsVisible visible;
  const std::string key = sectionKey(company, code);
  const std::vector<ListRecord> own = walk(carac, key);
  std::vector<std::uint32_t> locked;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < own.size()) {
      carac.go(own[i].recno);
      RECLOCK(carac, 0);
      if (carac.deleted()) carac.recall();
    } else {
      ADDREC(carac, 0);
      carac.put(kEmpresa, static_cast<double>(company));
      carac.put(kApartado, key.substr(3));
    }
    locked.push_back(carac.recno());
    carac.put(kTexto, lines[i]);
  }
  for (std::size_t i = lines.size(); i < own.size(); ++i) {
    if (own[i].deleted) continue;
    carac.go(own[i].recno);
    RECLOCK(carac, 0);
    locked.push_back(carac.recno());
    carac.markDeleted();
  }
  for (std::uint32_t recno : locked) carac.unlockRecord(recno);
}

}  // namespace mx::store
