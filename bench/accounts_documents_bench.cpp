// The two documents of the digital deposit for one company: the notes document and the board
// certificate written in print mode into their files in MEMORIAS and CERTIFIC, as the deposit
// writes them, with every notes table and the certificate data filled in; then the whole
// deposit, DEPOSITO.XML with them. The viewer's start is left out (no viewer command is set).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "accountsoutput/accounts_pages.h"
#include "accountsoutput/deposit_xml.h"
#include "cpu_split.h"
#include "accountsoutput/digital_deposit.h"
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

namespace fs = std::filesystem;
using namespace mx;

namespace {

constexpr int kCompany = 12;

// A working folder made from the shipped files, company 12 in work with its notes sections,
// certificate, administrators and management report.
class Company {
 public:
  Company() : previous_(fs::current_path()) {
    dir_ = fs::temp_directory_path() / ("accounts_documents_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "MEMORIAS");
    fs::create_directories(dir_ / "CERTIFIC");
    for (const auto& e : fs::directory_iterator(MX_DIST_DIR))
      if (e.path().filename() != "meridax19") fs::copy_file(e.path(), dir_ / e.path().filename());
    fs::current_path(dir_);
    platform::setConsole(&console_);
    shell::resetProgramState();
    std::string failure;
    if (!store::openTables(store::areas(), dir_, failure)) throw std::runtime_error(failure);
    platform::Table& empre = store::areas()["EMPRE"];
    empre.appendBlank();
    empre.put("NUMERO", static_cast<double>(kCompany));
    empre.put("NOMBRE", "EMPRESA DE PRUEBAS SL");
    empre.put("MUNIC", "ZARAGOZA");
    store::runState().MREGISLIS = static_cast<int>(empre.recno());
    empre.unlockAll();
    store::runState().MNUMERO = kCompany;
    store::WorkingSet& ws = store::workingSet();
    std::int64_t cents = 123'456'78;
    for (platform::Money& m : ws.A_DIST1) m = platform::Money::fromCents(cents += 1'000'01);
    for (platform::Money& m : ws.A_DIST2) m = platform::Money::fromCents(cents += 1'000'01);
    store::SectionValues values;
    for (platform::Money& v : values) v = platform::Money::fromCents(cents += 1'01);
    for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6"})
      store::writeNumeric(store::areas()["DATOS"], kCompany, code, {values, values});
    std::string first(78, ' ');
    first.replace(0, 1, "6");
    first.replace(61, 16, "1 12 60  3 25 75");
    const std::string line(78, '7');
    store::writeText(store::areas()["CARAC"], kCompany, "CJ", {first, line, line, line});
    std::string person(78, ' ');
    person.replace(10, 12, "PERSONA UNO ");
    person.replace(46, 5, "5 + +");
    store::writeText(store::areas()["CARAC"], kCompany, "I4", {person, line, person, line});
    store::writeText(store::areas()["CARAC"], kCompany, "IG", {line, line});
    store::settings().setText("MMEMIMPWIN", "+");
  }
  ~Company() {
    shell::resetProgramState();
    platform::setConsole(nullptr);
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

 private:
  fs::path previous_;
  fs::path dir_;
  platform::VirtualConsole console_;
};

// One document into its file: the printed run's bytes written whole and renamed into place.
template <typename Page>
void document(const fs::path& file, Page page) {
  shell::setPrinterMode(true);
  shell::startDocumentRun(file);
  page();
  shell::OutputState& out = shell::outputState();
  out.route = shell::OutputRoute::Screen;
  out.printFile->write(out.grid.take());
  out.printFile->commit();
  out.printFile.reset();
}

void BM_DepositDocuments(benchmark::State& state) {
  Company company;
  const bench::CpuSplit split;
  for (auto _ : state) {
    document(accountsoutput::notesDocument(kCompany), [] { accountsoutput::F_VISCUM1(); });
    document(accountsoutput::certificateDocument(kCompany), [] { accountsoutput::VISCUC('2'); });
  }
  split.report(state);
}
BENCHMARK(BM_DepositDocuments)->Unit(benchmark::kMicrosecond);

// The whole deposit of the company as the deposit step writes it: DEPOSITO.XML built from the
// tables and written over the Registry program's copy, then the two documents.
void BM_DepositWhole(benchmark::State& state) {
  Company company;
  const fs::path xml = fs::current_path() / "D2_2019" / "012" / "DEPOSITO.XML";
  fs::create_directories(xml.parent_path());
  std::string failure;
  const bench::CpuSplit split;
  for (auto _ : state) {
    if (!accountsoutput::CUEN_XML(xml, failure)) return state.SkipWithError(failure.c_str());
    document(accountsoutput::notesDocument(kCompany), [] { accountsoutput::F_VISCUM1(); });
    document(accountsoutput::certificateDocument(kCompany), [] { accountsoutput::VISCUC('2'); });
  }
  split.report(state);
}
BENCHMARK(BM_DepositWhole)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
