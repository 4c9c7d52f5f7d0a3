// Option 8 of the other data menu as the user runs it: the six tax base screens and the five
// liquidation screens confirmed one after another on the virtual console, each saved into the
// tables of a full office (998 companies with 60 section records each), with the
// distribution of the applied deductions into the deduction records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/other_data_menu.h"
#include "platform/virtual_console.h"
#include "shell/form.h"
#include "shell/state.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"

namespace fs = std::filesystem;
using namespace mx::platform::literals;
using mx::platform::Money;

namespace {

constexpr int kCompanies = 998;
constexpr int kCompany = 517;  // the declaration in work
// Thirty section codes, two records each: what a declaration of many years leaves.
const char* const kCodes[] = {"B ", "PE", "I3", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                              "D8", "A1", "A2", "A3", "A4", "A5", "A6", "L1", "L2", "L4",
                              "L5", "L7", "P1", "P2", "C1", "C2", "R1", "R2", "E1", "E2"};
// The screens of option 8: A1..A5, A6, L1, L2, L4, L7, L5.
constexpr int kScreens = 11;

// A working folder of a full office: the shipped label table and the three tables of the
// companies, their indexes built as the program opens them.
class Office {
 public:
  Office() {
    dir_ = fs::temp_directory_path() / ("option8_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(fs::path(MX_DIST_DIR) / "SOCTEXTO.DBF", dir_ / "SOCTEXTO.DBF");
    mx::platform::Table::create(dir_ / "SOCEMPRE.DBF", mx::store::empreFields());
    mx::platform::Table::create(dir_ / "SOCCARAC.DBF", mx::store::caracFields());
    mx::platform::Table::create(dir_ / "SOCDATOS.DBF", mx::store::datosFields());
    auto empre = mx::platform::Table::open(dir_ / "SOCEMPRE.DBF");
    auto datos = mx::platform::Table::open(dir_ / "SOCDATOS.DBF");
    for (int company = 1; company <= kCompanies; ++company) {
      empre->appendBlank();
      empre->put("NUMERO", static_cast<double>(company));
      empre->put("NOMBRE", "EMPRESA DE LA OFICINA SL");
      empre->put("PERINI", mx::platform::Date::fromYmd(2019, 1, 1));
      empre->put("PERFIN", mx::platform::Date::fromYmd(2019, 12, 31));
      empre->unlockAll();
      for (const char* code : kCodes)
        for (int r = 0; r < 2; ++r) {
          datos->appendBlank();
          datos->put("EMPRESA", static_cast<double>(company));
          datos->put("APARTADO", code);
          for (int k = 1; k <= mx::store::kValueSlots; ++k)
            datos->put(mx::store::kFirstValueField - 1 + k, Money::fromCents((company + k) % 997));
          datos->unlockAll();
        }
    }
  }
  ~Office() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The company in work, computed before at 25 %: a profit of about 250,000.00 with 40,000.00 of
// losses pending and deductions of the first D1 group, so that the offset and the
// distribution have work.
void putCompanyInWork() {
  auto& datos = mx::store::areas()["DATOS"];
  const mx::store::SectionValues zeros{};
  for (const char* code : kCodes) mx::store::writeNumeric(datos, kCompany, code, {zeros, zeros});
  mx::store::SectionValues d5{}, d1{}, l1{};
  l1[6] = 25_eur;  // the rate of an earlier computation, which the gross tax screen keeps
  mx::store::writeNumeric(datos, kCompany, "L1", {l1, l1});
  d5[28] = 40'000_eur;
  d1[1] = 3'000_eur;
  d1[2] = 2'500_eur;
  mx::store::writeNumeric(datos, kCompany, "D5", {d5, d5});
  mx::store::writeNumeric(datos, kCompany, "D1", {d1, d1});
  auto& run = mx::store::runState();
  run.MNUMERO = kCompany;
  run.MPERINI = mx::platform::Date::fromYmd(2019, 1, 1);
  run.MPERFIN = mx::platform::Date::fromYmd(2019, 12, 31);
  auto& ws = mx::store::workingSet();
  ws.reset();
  ws.A_DIST1[0] = 250'000_eur;
  ws.M_REGDEDU[2] = "+";
  mx::store::refreshDeductionSummary(ws.A_DEDUC, "D1", d1);
}

void BM_Option8FullOffice(benchmark::State& state) {
  static Office office;
  mx::platform::VirtualConsole con;
  mx::platform::setConsole(&con);
  mx::shell::resetShellState();
  mx::shell::resetForms();
  mx::store::settings().reset();
  std::string failure;
  if (!mx::store::openTables(mx::store::areas(), office.dir(), failure))
    return state.SkipWithError(failure.c_str());
  putCompanyInWork();

  // The profit changes between runs, as when the accounts are corrected and the tax is
  // computed again: every computed slot of the chain and the liquidation is written anew.
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    mx::store::workingSet().A_DIST1[0] = odd ? 251'000_eur : 250'000_eur;
    for (int screen = 0; screen < kScreens; ++screen) con.type("\r");
    mx::app::runComputation();
  }
  const auto l5 = mx::store::readNumeric(mx::store::areas()["DATOS"], kCompany, "L5", 1);
  // 250,000 - 40,000 offset = 210,000 at 25 %: 52,500, less the D1 deductions of 5,500
  // (within 25 %): 47,000. A profit of 251,000 gives 52,750 - 5,500 = 47,250.
  if (l5[0][18] != (odd ? 47'250_eur : 47'000_eur))
    state.SkipWithError("option 8 did not reach its result");
  mx::store::areas().closeAll();
  mx::platform::setConsole(nullptr);
}
BENCHMARK(BM_Option8FullOffice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
