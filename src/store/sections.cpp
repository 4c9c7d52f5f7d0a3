#include "store/sections.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "store/deleted_visible.h"
#include "store/record_lock.h"

namespace mx::store {

namespace {

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

constexpr int kEmpresa = 1;
constexpr int kApartado = 2;
constexpr int kTexto = 3;

std::string code2(std::string_view code) {
  std::string c(code.substr(0, 2));
  c.resize(2, ' ');
  return c;
}

// The value slots of the record the table stands on.
SectionValues currentValues(const platform::Table& datos) {
  SectionValues values{};
  for (int k = 1; k <= kValueSlots; ++k) values[k - 1] = datos.getMoney(k + kFirstValueField - 1);
  return values;
}

bool onKey(const platform::Table& table, const std::string& key) {
  return !table.eof() && table.currentKey() == key;
}

// Visits the records of a section in order, `records` of them, or all when records < 0;
// `visit` gets the record's position in the section and whether the table stands on it.
void readSection(platform::Table& table, const std::string& key, int records,
                 const std::function<void(int, bool)>& visit) {
  bool on = table.seek(key);
  for (int i = 0; records < 0 ? on : i < records; ++i) {
    visit(i, on);
    if (on) {
      table.skip(1);
      on = onKey(table, key);
    }
  }
}

// The record numbers of a section, in order.
std::vector<std::uint32_t> sectionRecords(platform::Table& table, const std::string& key,
                                          bool deletedToo) {
  const DeletedRecordsVisible shown(deletedToo);
  std::vector<std::uint32_t> out;
  for (bool on = table.seek(key); on; on = onKey(table, key)) {
    out.push_back(table.recno());
    table.skip(1);
  }
  return out;
}

// A new record of a section: its key, and zeros rather than blanks in its numeric fields
// (other tools read blanks as missing values).
void appendRecord(platform::Table& table, int company, std::string_view code) {
  ADDREC(table, 0);
  table.put(kEmpresa, platform::Decimal(company));
  table.put(kApartado, code2(code));
  const auto& fields = table.fields();
  for (int f = kApartado + 1; f <= static_cast<int>(fields.size()); ++f)
    if (fields[static_cast<std::size_t>(f - 1)].type == platform::FieldType::Numeric)
      table.put(f, platform::Decimal());
}

}  // namespace

void writeSection(platform::Table& table, int company, std::string_view code, std::size_t records,
                  WriteRules rules,
                  const std::function<void(platform::Table&, std::size_t)>& write) {
  const std::vector<std::uint32_t> own =
      sectionRecords(table, sectionKey(company, code), rules.reuseDeleted);
  std::vector<std::uint32_t> locked;
  for (std::size_t i = 0; i < records; ++i) {
    if (i < own.size()) {
      table.go(own[i]);
      RECLOCK(table, 0);
      // A deleted record reused must come back, or what is written would stay hidden.
      if (table.deleted()) table.recall();
    } else {
      appendRecord(table, company, code);
    }
    locked.push_back(table.recno());
    write(table, i);
  }
  for (std::size_t i = records; rules.deleteSurplus && i < own.size(); ++i) {
    table.go(own[i]);
    if (table.deleted()) continue;
    RECLOCK(table, 0);
    locked.push_back(table.recno());
    table.markDeleted();
  }
  for (const std::uint32_t recno : locked) table.unlockRecord(recno);
}

std::string companyKey(int company) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%3d", company);
  return buffer;
}

std::string sectionKey(int company, std::string_view code) {
  return companyKey(company) + code2(code);
}

std::vector<SectionValues> readNumeric(platform::Table& datos, int company, std::string_view code,
                                       int records) {
  std::vector<SectionValues> out(static_cast<std::size_t>(std::max(records, 0)), SectionValues{});
  readSection(datos, sectionKey(company, code), records, [&](int i, bool on) {
    if (on) out[i] = currentValues(datos);
  });
  return out;
}

std::vector<SectionValues> readNumericList(platform::Table& datos, int company,
                                           std::string_view code) {
  std::vector<SectionValues> out;
  readSection(datos, sectionKey(company, code), -1,
              [&](int, bool) { out.push_back(currentValues(datos)); });
  return out;
}

void writeNumeric(platform::Table& datos, int company, std::string_view code,
                  const std::vector<SectionValues>& records) {
  std::vector<SlotWrite> slots;
  for (const SectionValues& r : records) slots.push_back({1, {r.begin(), r.end()}});
  writeSlots(datos, company, code, slots);
}

void writeSlots(platform::Table& datos, int company, std::string_view code,
                const std::vector<SlotWrite>& records) {
  writeSection(datos, company, code, records.size(), {}, [&](platform::Table& t, std::size_t i) {
    const SlotWrite& r = records[i];
    for (std::size_t k = 0; k < r.values.size(); ++k) {
      const int field = kFirstValueField - 1 + r.first + static_cast<int>(k);
      // Every write goes to disk at once: a slot that already holds its value (read afresh
      // under the lock) is left as it is. A blank slot is written, so that it holds a number.
      if (t.getMoney(field) == r.values[k] && !isBlank(t.getText(field))) continue;
      t.put(field, r.values[k]);
    }
  });
}

std::vector<std::string> readText(platform::Table& carac, int company, std::string_view code,
                                  int records) {
  std::vector<std::string> out(static_cast<std::size_t>(std::max(records, 0)),
                               std::string(kTextWidth, ' '));
  readSection(carac, sectionKey(company, code), records, [&](int i, bool on) {
    if (on) out[i] = carac.getText(kTexto);
  });
  return out;
}

std::vector<std::string> readList(platform::Table& carac, int company, std::string_view code) {
  std::vector<std::string> out;
  readSection(carac, sectionKey(company, code), -1,
              [&](int, bool) { out.push_back(carac.getText(kTexto)); });
  return out;
}

void writeText(platform::Table& carac, int company, std::string_view code,
               const std::vector<std::string>& lines, WriteRules rules) {
  writeSection(carac, company, code, lines.size(), rules,
               [&](platform::Table& t, std::size_t i) { t.put(kTexto, lines[i]); });
}

namespace {

// Reads the records of the company's stretch of the index in order, by section code. A key of
// another length (a company number too wide for its three places) is not one of this
// company's sections, as an exact section seek would not find it either.
template <typename T, typename Read>
CompanySections<T> readCompany(platform::Table& table, int company, std::string_view codePrefix,
                               Read read) {
  const std::string prefix = companyKey(company);
  CompanySections<T> out;
  table.forEachKeyed(prefix + std::string(codePrefix.substr(0, 2)), [&] {
    const std::string key = table.currentKey();
    if (key.size() == prefix.size() + 2) out[key.substr(prefix.size())].push_back(read(table));
  });
  return out;
}

}  // namespace

CompanySections<SectionValues> readCompanyNumeric(platform::Table& datos, int company,
                                                  std::string_view codePrefix) {
  return readCompany<SectionValues>(datos, company, codePrefix, currentValues);
}

CompanySections<std::string> readCompanyLists(platform::Table& carac, int company,
                                              std::string_view codePrefix) {
  return readCompany<std::string>(carac, company, codePrefix,
                                  [](const platform::Table& t) { return t.getText(kTexto); });
}

}  // namespace mx::store
