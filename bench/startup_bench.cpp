// Start-up of the program with a full office (998 companies with their section records, all
// four indexes present) on the virtual console: from the start of the run, through the title
// screen (one key), to the main menu waiting for its first key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/soc.h"
#include "platform/console.h"
#include "platform/table.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "store/tables.h"
#include "store/work_areas.h"

namespace fs = std::filesystem;
using namespace mx;
using platform::Table;

namespace {

constexpr int kCompanies = 998;
const char* const kDatosCodes[] = {"B ", "PE", "I3", "D1", "A1", "A2", "A3", "A4", "A5", "A6",
                                   "L1", "L2", "L4", "L5", "L7", "P1", "P2", "P3", "C1", "C2",
                                   "C3", "R1", "R2", "E1", "E2", "F1", "F2", "G1", "G2", "H1"};
const char* const kCaracCodes[] = {"I1", "I2", "AD", "CE", "M1", "M2", "M3", "N1", "N2", "X1"};

// Appends two records of every section code for every company, then writes the index.
void fillSections(const fs::path& file, const std::vector<platform::FieldDef>& fields,
                  const char* const* codes, int codeCount, const char* index) {
  Table::create(file, fields);
  auto t = Table::open(file);
  t->lockTable();
  for (int company = 1; company <= kCompanies; ++company)
    for (int c = 0; c < codeCount; ++c)
      for (int r = 0; r < 2; ++r) {
        t->appendBlank();
        t->put(1, static_cast<double>(company));
        t->put(2, codes[c]);
      }
  t->unlockAll();
  t->buildIndex(file.parent_path() / index, "str(EMPRESA)+APARTADO");
}

// A working folder made from the shipped files, holding a full office.
class Office {
 public:
  Office() {
    dir_ = fs::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19") fs::copy_file(e.path(), dir_ / e.path().filename());
    fs::remove(dir_ / "SOCEMPRE.RES");
    fs::remove(dir_ / "SOCCARAC.RES");
    fs::remove(dir_ / "SOCDATOS.RES");
    Table::create(dir_ / "SOCEMPRE.DBF", store::empreFields());
    {
      auto empre = Table::open(dir_ / "SOCEMPRE.DBF");
      empre->lockTable();
      for (int company = 1; company <= kCompanies; ++company) {
        char name[40];
        std::snprintf(name, sizeof name, "EMPRESA NUMERO %d, S.A.", company);
        empre->appendBlank();
        empre->put("NUMERO", static_cast<double>(company));
        empre->put("NOMBRE", name);
      }
      empre->unlockAll();
      empre->buildIndex(dir_ / "SOCEMPRE.NDX", "NUMERO");
      auto texto = Table::open(dir_ / "SOCTEXTO.DBF");
      texto->buildIndex(dir_ / "SOCTEXTO.NDX", "CLAVE");
    }
    fillSections(dir_ / "SOCDATOS.DBF", store::datosFields(), kDatosCodes, 30, "SOCDATOS.NDX");
    fillSections(dir_ / "SOCCARAC.DBF", store::caracFields(), kCaracCodes, 10, "SOCCARAC.NDX");
  }
  ~Office() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The run, on the virtual console, until the main menu waits for a key: true when it got
// there (the console's script ran out at that wait, under the menu's title), false otherwise.
bool runToMainMenu(platform::VirtualConsole& con) {
  con.type("\r");  // the key the title screen waits for
  try {
    app::SOC();
  } catch (const platform::ScriptExhausted&) {
    return con.text(3, 0, platform::Console::kCols).find("MENU DE MERIDAX-19") != std::string::npos;
  }
  return false;
}

void BM_StartUpToMainMenu(benchmark::State& state) {
  static Office office;
  const fs::path previous = fs::current_path();
  fs::current_path(office.dir());
  auto endRun = [] {
    store::areas().closeAll();
    shell::resetForms();
    platform::setConsole(nullptr);
  };
  // A first run outside the measure makes the settings file from its template, as the first
  // start-up in a folder does.
  platform::VirtualConsole first;
  platform::setConsole(&first);
  bool reached = runToMainMenu(first);
  endRun();
  for (auto _ : state) {
    if (!reached) break;
    platform::VirtualConsole con;
    platform::setConsole(&con);
    reached = runToMainMenu(con);
    state.PauseTiming();
    endRun();
    state.ResumeTiming();
  }
  if (!reached) state.SkipWithError("the program ended before the main menu");
  fs::current_path(previous);
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
