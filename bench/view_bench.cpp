// Every page of the tax-return view written for the text file, as a printed run does: the form
// texts read from the shipped label table, the values of a full return over them (every slot of
// every section the pages read), and the file written whole. The viewer's start is left out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/replace_file.h"
#include "platform/table.h"
#include "platform/virtual_console.h"
#include "shell/output_state.h"
#include "shell/program_state.h"
#include "shell/report_run.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/view_pages.h"
#include "taxoutput/view_rows.h"

namespace fs = std::filesystem;
using namespace mx;

namespace {

// A working folder made from the shipped files, its tables open, every amount of the
// declaration set.
class Declaration {
 public:
  Declaration() {
    dir_ = fs::temp_directory_path() / ("view_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19") fs::copy_file(e.path(), dir_ / e.path().filename());
    platform::setConsole(&console_);
    shell::resetProgramState();
    std::string failure;
    if (!store::openTables(store::areas(), dir_, failure)) throw std::runtime_error(failure);
    store::WorkingSet& ws = store::workingSet();
    std::int64_t cents = 123'456'78;
    for (auto* array : {ws.A_ACTI1.data(), ws.A_PASI1.data(), ws.A_RESU1.data(), ws.A_DIST1.data()})
      for (int i = 0; i < 13; ++i) array[i] = platform::Money::fromCents(cents += 1'000'01);
    // The tax base and liquidation sections, every slot set.
    store::runState().MNUMERO = 7;
    store::SectionValues values;
    for (platform::Money& v : values) v = platform::Money::fromCents(cents += 1'01);
    for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6", "L1", "L2", "L4", "L5", "L6", "L7",
                             "TR", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "CO", "T2"})
      store::writeNumeric(store::areas()["DATOS"], 7, code, {values});
    store::writeNumeric(store::areas()["DATOS"], 7, "EC", {values, values, values, values});
    // A cooperative, so that every block of the reserves page is written.
    ws.M_REGTRIBU = "4";
    ws.M_REGCONJU = "+";
    ws.M_REGDEDU[5] = "+";
    const std::string line(78, '7');
    for (const char* code : {"GR", "FU"})
      store::writeText(store::areas()["CARAC"], 7, code, {line, line});
    std::string member = line;
    member.replace(51, 8, "  7.6923");
    store::writeText(store::areas()["CARAC"], 7, "T1", std::vector<std::string>(13, member));
    store::settings().setText("MMEMIMPWIN", "+");
    shell::setPrinterMode(true);
  }
  ~Declaration() {
    shell::resetProgramState();
    platform::setConsole(nullptr);
    fs::remove_all(dir_);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  platform::VirtualConsole console_;
};

// The pages into the channel's stream: the text file's bytes, as they are before the file is
// written.
std::string writePages() {
  static constexpr std::pair<const char*, bool (*)()> pages[] = {
      {"1", taxoutput::VISSO1},   {"2", taxoutput::VISSO2},   {"3", taxoutput::VISSO3},
      {"7", taxoutput::VISSO7},   {"10", taxoutput::VISSO10}, {"12", taxoutput::VISSO12},
      {"15", taxoutput::VISSO15}, {"16", taxoutput::VISSO16}, {"17", taxoutput::VISSO17},
      {"21", taxoutput::VISSO21}, {"22", taxoutput::VISSO22}, {"23", taxoutput::VISSO23},
      {"24", taxoutput::VISSO24}, {"26", taxoutput::VISSO26}};
  // One run of the menu's "00": each section is read once for all the pages.
  const taxoutput::view::SectionsOfTheRun sections;
  shell::OutputState& out = shell::outputState();
  out.route = shell::OutputRoute::TextFile;
  out.MLIN = 0;
  for (const auto& [number, page] : pages) {
    shell::printPageHeader(std::string("Empresa : 007 EMPRESA DE PRUEBAS SA  PAGINA ") + number);
    page();
    shell::printPageSeparator();
  }
  return out.grid.take();
}

void BM_ViewPagesToChannel(benchmark::State& state) {
  Declaration declaration;
  std::size_t bytes = 0;
  for (auto _ : state) bytes = writePages().size();
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ViewPagesToChannel)->Unit(benchmark::kMicrosecond);

// The same, and the file written whole (flushed to disk and renamed into place).
void BM_ViewPagesToTextFile(benchmark::State& state) {
  Declaration declaration;
  for (auto _ : state) platform::replaceFile(declaration.dir() / "VISSOCIE.TXT", writePages());
}
BENCHMARK(BM_ViewPagesToTextFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
