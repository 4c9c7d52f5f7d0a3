// Reading section records the way a declaration load does: a seek on the section key, then
// steps through the section's records reading their value fields.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/table.h"

namespace {
using mx::platform::FieldDef;
using mx::platform::FieldType;
using mx::platform::Table;

constexpr int kCompanies = 300;
const char* const kCodes[] = {"A1", "A2", "A3", "A4", "A5", "A6", "B ", "CO", "D1", "D2",
                              "D3", "D4", "EC", "L1", "L2", "L4", "L5", "M1", "M2", "PE"};
constexpr int kRecordsPerSection = 4;

std::string sectionKey(int company, const char* code) {
  char key[8];
  std::snprintf(key, sizeof key, "%3d%s", company, code);
  return key;
}

// A numeric section table of 70 value fields: every company has every section, four records
// each, appended company by company.
class SectionTable {
 public:
  SectionTable() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mxbench.XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    std::vector<FieldDef> fields = {{"EMPRESA", FieldType::Numeric, 3, 0},
                                    {"APARTADO", FieldType::Character, 2, 0}};
    for (int i = 1; i <= 70; ++i)
      fields.push_back({"IMP" + std::to_string(i), FieldType::Numeric, 15, 2});
    Table::create(dir_ / "SOCDATOS.DBF", fields);
    table = Table::open(dir_ / "SOCDATOS.DBF");
    table->lockTable();
    for (int company = 1; company <= kCompanies; ++company)
      for (const char* code : kCodes)
        for (int r = 0; r < kRecordsPerSection; ++r) {
          table->appendBlank();
          table->put(1, double(company));
          table->put(2, code);
          for (int slot = 1; slot <= 70; slot += 7) table->put(slot + 2, slot * 1000.25);
        }
    table->unlockAll();
    table->buildIndex(dir_ / "SOCDATOS.NDX", "str(EMPRESA)+APARTADO");
  }
  ~SectionTable() {
    table.reset();
    std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<Table> table;

 private:
  std::filesystem::path dir_;
};

SectionTable& sections() {
  static SectionTable t;
  return t;
}

void BM_SeekAndReadOneRecord(benchmark::State& state) {
  Table& table = *sections().table;
  int company = 1;
  double sum = 0;
  for (auto _ : state) {
    table.seek(sectionKey(company, "L1"));
    for (int slot = 1; slot <= 70; ++slot) sum += table.getNumber(slot + 2);
    company = company % kCompanies + 1;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SeekAndReadOneRecord);

// One declaration: each of the 20 sections sought and its four records read (80 records).
void BM_LoadDeclaration(benchmark::State& state) {
  Table& table = *sections().table;
  int company = 1;
  double sum = 0;
  for (auto _ : state) {
    for (const char* code : kCodes) {
      table.seek(sectionKey(company, code));
      for (int r = 0; r < kRecordsPerSection; ++r, table.skip())
        for (int slot = 1; slot <= 70; ++slot) sum += table.getNumber(slot + 2);
    }
    company = company % kCompanies + 1;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LoadDeclaration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
