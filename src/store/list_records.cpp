#include "store/list_records.h"

#include "store/sections.h"

namespace mx::store {

namespace {

constexpr int kTexto = 3;

// Shows the deleted records while it lives and puts the filter back as it was.
class DeletedVisible {
 public:
  DeletedVisible() : hidden_(platform::Table::deletedHidden()) {
    platform::Table::setDeletedHidden(false);
  }
  ~DeletedVisible() { platform::Table::setDeletedHidden(hidden_); }
  DeletedVisible(const DeletedVisible&) = delete;
  DeletedVisible& operator=(const DeletedVisible&) = delete;

 private:
  bool hidden_;
};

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
  DeletedVisible visible;
  return walk(carac, sectionKey(company, code));
}

void writeList(platform::Table& carac, int company, std::string_view code,
               const std::vector<std::string>& lines) {
  writeText(carac, company, code, lines, {.reuseDeleted = true, .deleteSurplus = true});
}

}  // namespace mx::store
