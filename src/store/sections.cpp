#include "store/sections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "store/record_lock.h"

namespace mx::store {

namespace {

constexpr int kEmpresa = 1;
constexpr int kApartado = 2;
constexpr int kTexto = 3;

std::string code2(std::string_view code) {
  std::string c(code.substr(0, 2));
  c.resize(2, ' ');
  return c;
}

double cents(double value) {
  return std::round(value * 100.0) / 100.0;
}

// The value slots of the record the table stands on, rounded to cents.
SectionValues currentValues(const platform::Table& datos) {
  SectionValues values{};
  for (int k = 1; k <= kValueSlots; ++k)
    values[k - 1] = cents(datos.getNumber(k + kFirstValueField - 1));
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

// The write pattern of every section: seek the key; for each record, reuse the one the table
// stands on when it carries the key, else append one and set its key; lock it and write it.
// The locks are released together at the end.
void writeSection(platform::Table& table, int company, std::string_view code, std::size_t records,
                  const std::function<void(platform::Table&, std::size_t)>& write) {
  const std::string key = sectionKey(company, code);
  std::vector<std::uint32_t> locked;
  bool on = table.seek(key);
  for (std::size_t i = 0; i < records; ++i) {
    if (i > 0) {
      table.skip(1);
      on = onKey(table, key);
    }
    if (!on) {
      ADDREC(table, 0);
      table.put(kEmpresa, static_cast<double>(company));
      table.put(kApartado, code2(code));
    }
    RECLOCK(table, 0);
    // With deleted records visible (the identification screens) a deleted record of the
    // section is reused: it must come back, or what is written would stay hidden.
    if (table.deleted()) table.recall();
    locked.push_back(table.recno());
    write(table, i);
  }
  for (std::uint32_t recno : locked) table.unlockRecord(recno);
}

}  // namespace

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
  writeSection(datos, company, code, records.size(), [&](platform::Table& t, std::size_t i) {
    for (int k = 1; k <= kValueSlots; ++k) t.put(k + kFirstValueField - 1, records[i][k - 1]);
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
               const std::vector<std::string>& lines) {
  writeSection(carac, company, code, lines.size(),
               [&](platform::Table& t, std::size_t i) { t.put(kTexto, lines[i]); });
}

}  // namespace mx::store
