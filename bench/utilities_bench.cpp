// The file maintenance of a full office (998 companies with the sections the import moves):
// the previous-year import against the same copy done with python3-dbf on the same files, and
// the rebuild of every index file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/table.h"
#include "shell/program_state.h"
#include "store/record_lock.h"
#include "store/tables.h"
#include "utilities/maintenance.h"
#include "utilities/year_import.h"

namespace fs = std::filesystem;
using namespace mx;

namespace {

// This count is passed to the script that writes last year's tables and is reported as the
// import's companies counter.
constexpr int kCompanies = 998;

// An office: last year's installation written by python3-dbf, this year's folder with the
// shipped files.
class Office {
 public:
  // Everything lives under a base folder named after the process id. Leftovers at that path are
  // removed first, then the previous-year and current-year folders are created.
  Office() {
    base_ = fs::temp_directory_path() / ("utilities_bench_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(previous());
    fs::create_directories(work());
    // Every shipped file except meridax19 is copied into this year's folder.
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19") fs::copy_file(e.path(), work() / e.path().filename());
    const std::string command = "/usr/bin/python3 '" MX_SOURCE_DIR
                                "/tests/utilities/previous_office.py' '" +
                                previous().string() + "' " + std::to_string(kCompanies);
    // Both a script failure and a failure to open the tables abort the process, before any
    // benchmark can time an incomplete office.
    if (std::system(command.c_str()) != 0) std::abort();
    shell::resetProgramState();
    store::setLockWaitHook({});
    platform::WorkAreas areas;
    std::string failure;
    if (!store::openTables(areas, work(), failure)) std::abort();
  }
  ~Office() { fs::remove_all(base_); }
  fs::path previous() const { return base_ / "ZEVA18"; }
  fs::path work() const { return base_ / "VUZE19"; }
  fs::path peer() const { return base_ / "PEER"; }

 private:
  fs::path base_;
};

// A function-local static builds the office on the first call only. All three benchmarks share it,
// and its folders are removed at exit.
Office& office() {
  static Office o;
  return o;
}

void BM_ImportFullOffice(benchmark::State& state) {
  Office& o = office();
  for (auto _ : state) util::importTables(o.previous(), o.work());
  state.counters["companies"] = kCompanies;
}
BENCHMARK(BM_ImportFullOffice)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ImportFullOfficePython(benchmark::State& state) {
  Office& o = office();
  const std::string command = "/usr/bin/python3 '" MX_SOURCE_DIR "/bench/import_peer.py' '" +
                              o.previous().string() + "' '" + o.peer().string() + "'";
  for (auto _ : state) {
    // The peer folder is emptied outside the timing. Each script run therefore writes into an
    // empty folder, and only the script itself is timed.
    state.PauseTiming();
    fs::remove_all(o.peer());
    fs::create_directories(o.peer());
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("the python3-dbf peer failed");
  }
}
BENCHMARK(BM_ImportFullOfficePython)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RebuildAllIndexes(benchmark::State& state) {
  Office& o = office();
  // One import runs before the tables are opened, so the rebuild always works over imported data
  // even when the import benchmark has not run.
  util::importTables(o.previous(), o.work());
  platform::WorkAreas areas;
  std::string failure;
  if (!store::openTables(areas, o.work(), failure)) {
    state.SkipWithError("the tables do not open");
    return;
  }
  // The tables stay open in these areas across every iteration and are closed once afterwards.
  for (auto _ : state) util::rebuildIndexes(areas);
  areas.closeAll();
}
BENCHMARK(BM_RebuildAllIndexes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
