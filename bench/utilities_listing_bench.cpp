// The total listing of a full office (998 companies) to the text file: the companies read in
// number order, their lines and pages written through the output channel, and the file written
// whole. The viewer's start is left out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/replace_file.h"
#include "platform/table.h"
#include "platform/virtual_console.h"
#include "shell/output_state.h"
#include "shell/program_state.h"
#include "shell/report_run.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "utilities/listings.h"

namespace fs = std::filesystem;
using namespace mx;

namespace {

constexpr int kCompanies = 998;

// A working folder made from the shipped files with 998 companies in every state.
class Office {
 public:
  Office() {
    dir_ = fs::temp_directory_path() / ("listing_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19") fs::copy_file(e.path(), dir_ / e.path().filename());
    platform::setConsole(&console_);
    shell::resetProgramState();
    std::string failure;
    if (!store::openTables(store::areas(), dir_, failure)) throw std::runtime_error(failure);
    platform::Table& empre = store::areas()["EMPRE"];
    const char* states[] = {"  ", "L ", "- ", "+ "};
    for (int n = 1; n <= kCompanies; ++n) {
      empre.appendBlank();
      empre.put("NUMERO", static_cast<double>(n));
      empre.put("NOMBRE", "EMPRESA DE PRUEBAS NUMERO " + std::to_string(n) + " SA");
      empre.put("ESTADO", states[n % 4]);
      empre.put("CUENTA", states[(n / 4) % 4 == 1 ? 0 : (n / 4) % 4]);
      empre.put("MEMORIA", states[(n / 16) % 4 == 1 ? 0 : (n / 16) % 4]);
      empre.unlockAll();
    }
    store::settings().setText("MMEMIMPWIN", "+");
    store::runState().MLONG = 66;
    shell::setPrinterMode(true);
  }
  ~Office() {
    shell::resetProgramState();
    platform::setConsole(nullptr);
    fs::remove_all(dir_);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  platform::VirtualConsole console_;
};

// The whole listing into the channel's stream: the text file's bytes before it is written.
std::string writeTotalListing() {
  shell::OutputState& out = shell::outputState();
  out.route = shell::OutputRoute::TextFile;
  out.MLIN = 0;
  const auto companies = util::selectCompanies('4', 0, 999);
  util::writeListing(" 2.4.- LISTADO TOTAL DE DECLARANTES ", '4', companies);
  return out.grid.take();
}

void BM_TotalListingToTextFile(benchmark::State& state) {
  Office office;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string file = writeTotalListing();
    bytes = file.size();
    platform::replaceFile(office.dir() / shell::kListingFile, file);
  }
  state.counters["companies"] = kCompanies;
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TotalListingToTextFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
