// The writes the crash tests interrupt, shared by the in-process tests and the helper program
// that runs them in a process of its own: a small office of companies (numbered by a numeric
// index) and their section records (indexed by str(EMPRESA)+APARTADO), and the three
// operations a kill can cut short: creating companies, saving a section, and filling an
// index page until it splits.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/table.h"

namespace mx::platform::testing {

// One saved thing to find again: a company (apartado empty) or a section record.
struct Saved {
  int company = 0;
  std::string apartado;
};

enum class Scenario { Creation, Section, Split };

inline std::vector<FieldDef> companyTableFields() {
  return {{"NUMERO", FieldType::Numeric, 3, 0},
          {"NOMBRE", FieldType::Character, 20, 0},
          {"CARACTER", FieldType::Character, 2, 0}};
}

inline std::vector<FieldDef> sectionTableFields() {
  return {{"EMPRESA", FieldType::Numeric, 3, 0},
          {"APARTADO", FieldType::Character, 2, 0},
          {"V01", FieldType::Numeric, 13, 2},
          {"V02", FieldType::Numeric, 13, 2}};
}

inline std::string companyName(int n) {
  return "EMPRESA " + std::to_string(n);
}
inline std::string apartadoOf(int i) {
  return std::string(1, char('A' + i / 10)) + char('0' + i % 10);
}
// The value a section record carries, in whole cents so that it reads back exactly.
inline double sectionValue(int company, const std::string& apartado) {
  return company * 1000 + (apartado[0] - 'A') * 10 + (apartado[1] - '0') + 0.25;
}
inline std::string sectionKey(int company, const std::string& apartado) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d", company);
  return buf + apartado;
}

struct Office {
  std::unique_ptr<Table> empre;
  std::unique_ptr<Table> datos;
};

// Opens the two tables and their indexes as the program's start-up does: an index that
// cannot be used is rebuilt from its table.
inline Office openOffice(const std::filesystem::path& dir) {
  Office o;
  auto attach = [&](Table& t, const char* ndx, const char* expression) {
    try {
      t.attachIndex(dir / ndx);
    } catch (const TableError& e) {
      if (e.kind() != TableError::Kind::BadIndex) throw;
      t.buildIndex(dir / ndx, expression);
    }
  };
  o.empre = Table::open(dir / "EMPRE.DBF");
  attach(*o.empre, "EMPRE.NDX", "NUMERO");
  o.datos = Table::open(dir / "DATOS.DBF");
  attach(*o.datos, "DATOS.NDX", "str(EMPRESA)+APARTADO");
  return o;
}

// Creates the next company as the program does: the highest number in the index plus one.
inline int createCompany(Table& empre) {
  empre.goBottom();
  const int next = empre.eof() ? 1 : static_cast<int>(empre.getNumber("NUMERO")) + 1;
  empre.appendBlank();
  empre.put("NUMERO", double(next));
  empre.put("NOMBRE", companyName(next));
  empre.put("CARACTER", "R ");
  empre.unlockAll();
  return next;
}

inline void saveSectionRecord(Table& datos, int company, const std::string& apartado) {
  datos.appendBlank();
  datos.put("EMPRESA", double(company));
  datos.put("APARTADO", apartado);
  datos.put("V01", sectionValue(company, apartado));
  datos.put("V02", -sectionValue(company, apartado));
  datos.unlockAll();
}

// A folder holding `companies` companies with `sections` section records each.
inline void makeOffice(const std::filesystem::path& dir, int companies, int sections) {
  Table::create(dir / "EMPRE.DBF", companyTableFields());
  Table::create(dir / "DATOS.DBF", sectionTableFields());
  Office o;
  o.empre = Table::open(dir / "EMPRE.DBF");
  o.empre->buildIndex(dir / "EMPRE.NDX", "NUMERO");
  o.datos = Table::open(dir / "DATOS.DBF");
  o.datos->buildIndex(dir / "DATOS.NDX", "str(EMPRESA)+APARTADO");
  for (int c = 1; c <= companies; ++c) {
    createCompany(*o.empre);
    for (int s = 0; s < sections; ++s) saveSectionRecord(*o.datos, c, apartadoOf(s));
  }
}

// The folder each scenario starts from.
inline void makeScenarioOffice(Scenario scenario, const std::filesystem::path& dir) {
  switch (scenario) {
    case Scenario::Creation:
      return makeOffice(dir, 100, 0);
    case Scenario::Section:
      return makeOffice(dir, 30, 4);
    case Scenario::Split:
      // 31 numeric keys fill one page exactly: the next one splits the root.
      return makeOffice(dir, 31, 0);
  }
}

// What the folder of a scenario holds before it runs.
inline std::vector<Saved> scenarioBaseline(Scenario scenario) {
  std::vector<Saved> saved;
  const int companies = scenario == Scenario::Creation ? 100
                        : scenario == Scenario::Split  ? 31
                                                       : 30;
  for (int c = 1; c <= companies; ++c) {
    saved.push_back({c, ""});
    if (scenario == Scenario::Section)
      for (int s = 0; s < 4; ++s) saved.push_back({c, apartadoOf(s)});
  }
  return saved;
}

// Runs a scenario's writes, telling `saved` about each thing once it is wholly saved.
inline void runScenario(Scenario scenario, Office& o, const std::function<void(Saved)>& saved) {
  switch (scenario) {
    case Scenario::Creation:
      for (int i = 0; i < 3; ++i) saved({createCompany(*o.empre), ""});
      return;
    case Scenario::Section:
      // A whole section of company 7, whose keys go between those of companies 7 and 8.
      for (int s = 4; s < 14; ++s) {
        saveSectionRecord(*o.datos, 7, apartadoOf(s));
        saved({7, apartadoOf(s)});
      }
      return;
    case Scenario::Split:
      // The root splits at the first, a leaf and its parent later on.
      for (int i = 0; i < 20; ++i) saved({createCompany(*o.empre), ""});
      return;
  }
}

inline const char* scenarioName(Scenario scenario) {
  switch (scenario) {
    case Scenario::Creation:
      return "creation";
    case Scenario::Section:
      return "section";
    case Scenario::Split:
      return "split";
  }
  return "";
}

}  // namespace mx::platform::testing
