// The tax agency submission file written whole from the program's tables: for one company of a
// full office (998 companies, every section the pages read), and for every company of the office
// in one run as a batch of returns would. Every page is written: the transparency regime with
// thirteen members and six partners (continuation sheets on pages 2 and 24), the reserves,
// every deduction, a tax group, a merger and joint taxation. The file goes to AEAT/200 beside
// the working folder, flushed and renamed into place as the program does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/table.h"
#include "platform/virtual_console.h"
#include "shell/program_state.h"
#include "store/load_declaration.h"
#include "store/run_state.h"
#include "store/sections.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/work_areas.h"
#include "store/working_set.h"
#include "taxoutput/submission_file.h"
#include "cpu_split.h"

namespace fs = std::filesystem;
using mx::platform::Money;

namespace {

constexpr int kCompanies = 998;
constexpr int kCompany = 517;

// Numeric sections and their record counts.
const std::pair<const char*, int> kNumeric[] = {
    {"B ", 4}, {"A1", 1}, {"A2", 1}, {"A3", 1}, {"A4", 1}, {"A5", 1}, {"A6", 1},
    {"L1", 1}, {"L2", 1}, {"L4", 1}, {"L5", 1}, {"L6", 1}, {"L7", 1}, {"TR", 1},
    {"D1", 1}, {"D2", 1}, {"D3", 1}, {"D4", 1}, {"D5", 1}, {"D6", 1}, {"D7", 1},
    {"D8", 1}, {"CO", 1}, {"T2", 1}, {"EC", 4}};

std::string line(std::vector<std::pair<int, std::string>> parts) {
  std::string out(78, ' ');
  for (const auto& [at, text] : parts)
    out.replace(static_cast<std::size_t>(at - 1), text.size(), text);
  return out;
}

// The text sections of a company with every regime on.
std::vector<std::pair<const char*, std::vector<std::string>>> textSections() {
  std::vector<std::string> i4 = {line({{1, "12345678Z"}, {11, "ADMINISTRADORA UNO"}, {48, "+"}}),
                                 line({{1, "05-03-19"}, {11, "CONSEJERA"}})};
  for (int n = 1; n <= 6; ++n) {
    const std::string d = std::to_string(n);
    i4.push_back(line({{1, "1234567" + d + "X"}, {11, "SOCIO " + d}, {46, "F"}, {47, d}}));
    i4.push_back(line({}));
  }
  std::vector<std::string> t1;
  for (int k = 1; k <= 13; ++k)
    t1.push_back(line({{1, "8765432" + std::to_string(k % 10) + "B"},
                       {11, "MIEMBRO " + std::to_string(k)},
                       {40, "35"},
                       {52, "  7.6923"},
                       {60, "F"},
                       {61, "R"}}));
  const std::string holding =
      line({{1, "B11111111"}, {11, "PARTICIPADA"}, {46, "ES"}, {48, "   1000.50"}, {58, "  25.5"}});
  return {
      {"I3", {line({{1, "3++"}, {45, "3+"}})}},
      {"BA", {line({{1, "9121000418450200051332"}, {36, "+"}})}},
      {"I4", i4},
      {"P1", {holding, holding, holding, holding}},
      {"P2", {line({{1, "A7654321"}, {11, "TITULAR"}, {40, "05"}, {42, "    300.00"}})}},
      {"T1", t1},
      {"GR", {line({{1, "A12345678B87654321"}, {67, "          42"}}), line({})}},
      {"FU",
       {line({{1, "F"}, {2, "B33333333"}, {11, "ABSORBIDA SL"}, {64, "    15000.00"}}),
        line({{2, "A44444444"}, {11, "ABSORBENTE SA"}})}},
  };
}

// A full office in a working folder under a scratch root; the program's tables open in their
// work areas and the process in the working folder, as the program runs.
class Office {
 public:
  Office() {
    root_ = fs::temp_directory_path() / ("submission_bench_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    dir_ = root_ / "VUZE19";
    fs::create_directories(dir_);
    fs::copy_file(fs::path(MX_DIST_DIR) / "SOCTEXTO.DBF", dir_ / "SOCTEXTO.DBF");
    mx::platform::Table::create(dir_ / "SOCEMPRE.DBF", mx::store::empreFields());
    mx::platform::Table::create(dir_ / "SOCCARAC.DBF", mx::store::caracFields());
    mx::platform::Table::create(dir_ / "SOCDATOS.DBF", mx::store::datosFields());
    auto empre = mx::platform::Table::open(dir_ / "SOCEMPRE.DBF");
    auto carac = mx::platform::Table::open(dir_ / "SOCCARAC.DBF");
    auto datos = mx::platform::Table::open(dir_ / "SOCDATOS.DBF");
    const auto texts = textSections();
    for (int company = 1; company <= kCompanies; ++company) {
      empre->appendBlank();
      empre->put("NUMERO", static_cast<double>(company));
      empre->put("NIF", "B12345674");
      empre->put("NOMBRE", "EMPRESA DE LA OFICINA SL");
      empre->put("CNAE", "4761");
      empre->put("PERIODO", "0");
      empre->put("PERINI", mx::platform::Date::fromYmd(2019, 1, 1));
      empre->put("PERFIN", mx::platform::Date::fromYmd(2019, 12, 31));
      empre->unlockAll();
      for (const auto& [code, records] : kNumeric)
        for (int r = 0; r < records; ++r) {
          datos->appendBlank();
          datos->put("EMPRESA", static_cast<double>(company));
          datos->put("APARTADO", code);
          // Small distinct amounts: every field of every page fits.
          for (int k = 1; k <= mx::store::kValueSlots; ++k)
            datos->put(mx::store::kFirstValueField - 1 + k,
                       Money::fromCents((company * 31 + k * 7 + r) % 997));
          datos->unlockAll();
        }
      for (const auto& [code, lines] : texts)
        for (const std::string& text : lines) {
          carac->appendBlank();
          carac->put("EMPRESA", static_cast<double>(company));
          carac->put("APARTADO", code);
          carac->put("TEXTO", std::string_view(text));
          carac->unlockAll();
        }
    }
  }
  ~Office() { fs::remove_all(root_); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path root_, dir_;
};

// The program's state with the office's tables open and the process in its working folder.
class Session {
 public:
  explicit Session(const Office& office) : previous_(fs::current_path()) {
    mx::platform::setConsole(&console_);
    mx::shell::resetProgramState();
    if (!mx::store::openTables(mx::store::areas(), office.dir(), failure)) return;
    fs::current_path(office.dir());
    mx::store::runState().MFECHA = mx::platform::Date::fromYmd(2020, 7, 20);
    open = true;
  }
  ~Session() {
    fs::current_path(previous_);
    mx::store::areas().closeAll();
    mx::shell::resetProgramState();
    mx::platform::setConsole(nullptr);
  }
  bool open = false;
  std::string failure;

 private:
  fs::path previous_;
  mx::platform::VirtualConsole console_;
};

// The declaration of a company put in work as the view menu does, with every page flag on.
void putInWork(int company) {
  mx::store::runState().MNUMERO = company;
  mx::store::F_DATOSINI(company);
  mx::store::WorkingSet& ws = mx::store::workingSet();
  ws.M_RESERCAN = "+";
  for (std::string& flag : ws.M_REGDEDU) flag = "+";
}

Office& office() {
  static Office o;
  return o;
}

void BM_SubmissionFileOneCompany(benchmark::State& state) {
  Session session(office());
  if (!session.open) return state.SkipWithError(session.failure.c_str());
  putInWork(kCompany);
  std::string failure;
  const mx::bench::CpuSplit split;
  for (auto _ : state)
    if (!mx::taxoutput::F_CREAFICH("E ", failure)) return state.SkipWithError(failure.c_str());
  split.report(state);
  const fs::path file = mx::taxoutput::submissionPath(fs::current_path(), kCompany);
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_SubmissionFileOneCompany)->Unit(benchmark::kMillisecond);

// Every company: its declaration loaded from the tables, then its file written.
void BM_SubmissionFileWholeOffice(benchmark::State& state) {
  Session session(office());
  if (!session.open) return state.SkipWithError(session.failure.c_str());
  std::string failure;
  const mx::bench::CpuSplit split;
  for (auto _ : state)
    for (int company = 1; company <= kCompanies; ++company) {
      putInWork(company);
      if (!mx::taxoutput::F_CREAFICH("E ", failure)) return state.SkipWithError(failure.c_str());
    }
  split.report(state);
  state.counters["files"] = kCompanies;
}
BENCHMARK(BM_SubmissionFileWholeOffice)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
