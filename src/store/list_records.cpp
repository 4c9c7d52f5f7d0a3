/*
 * Reads a list section by walking the table from its key while the key still matches, with deleted
 * records shown, and writes one through the shared section writer.
 */
#include "store/list_records.h"

#include "store/deleted_visible.h"
#include "store/sections.h"

namespace mx::store {

namespace {

constexpr int kTexto = 3;

std::vector<ListRecord> walk(platform::Table& carac, const std::string& key) {
  std::vector<ListRecord> out;
  // seek leaves the table on the first record of the key; after each step the walk stops at end of
  // file or at another key.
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
  writeText(carac, company, code, lines, {.reuseDeleted = true, .deleteSurplus = true});
}

}  // namespace mx::store
