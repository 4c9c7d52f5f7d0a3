// The deposit data file of a company whose every figure, staff count, text line and certifying
// administrator is filled: its bytes built (the part of the deposit that is the program's own
// work), and the file written whole beside its old copy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "accountsoutput/deposit_xml.h"
#include "cpu_split.h"
#include "platform/cp850.h"

namespace {
using namespace mx::platform::literals;
using mx::accountsoutput::DepositData;
using mx::platform::Money;

// Pads with blanks, or cuts, to the 78 characters of a text line, so "MAYOR" comes back as those
// five letters and 73 blanks.
std::string line(std::string text) {
  text.resize(78, ' ');
  return text;
}

// Builds one deposit with every field filled: company and presenter fields, one activity line,
// four staff lines, twelve administrators and every working-set figure.
DepositData company() {
  DepositData d;
  auto& c = d.company;
  c.NIF = "B26123456 ";
  c.NOMBRE = "CONSTRUCCIONES PEÑA & CÍA, S.L.    "_cp;
  c.CODIGVIA = "CL";
  // Padded to 78 and then cut back to 30 characters, so the street is "MAYOR" followed by 25
  // blanks.
  c.NOMBRVIA = line("MAYOR").substr(0, 30);
  c.NUMERVIA = "12 ";
  c.MUNIC = "LOGROÑO                  "_cp;
  c.CODIGPOS = "26001";
  c.TELEFONO = "941000000 ";
  c.CNAE = "4121";
  c.TOMO = "123   ";
  c.FOLIO = "45    ";
  c.HOJA = "LO-1234 ";
  c.PERINI = mx::platform::Date::fromYmd(2019, 1, 1);
  c.PERFIN = mx::platform::Date::fromYmd(2019, 12, 31);
  auto& p = d.presenter;
  p.MMEMPRENOM = std::string("GESTORÍA LÓPEZ"_cp);
  p.MMEMPRENIF = "12345678Z";
  p.MMEMPREDIR = "AVDA. DE LA PAZ";
  p.MMEMPRENUM = "7";
  p.MMEMPRECOD = "26002";
  p.MMEMPREMUN = std::string("LOGROÑO"_cp);
  p.MMEMPRETEL = "941111111";
  p.MMEMPRECOR = "gestoria@ejemplo.es";
  d.I2 = {line("PROMOCION Y CONSTRUCCION DE EDIFICIOS")};
  const std::string staff = "    12.50    11.00     3.00     2.00     1.00     4.00     5.00";
  d.I3 = {line("0             " + staff), line(staff), line("OBSERVACIONES"), line("MAS")};
  // Each administrator takes a pair of lines in I4, so the loop leaves 24 lines.
  for (int i = 0; i < 12; ++i) {
    d.I4.push_back(line("12345678Z ADMINISTRADOR " + std::to_string(i) + "                  5 +"));
    d.I4.push_back(line("01-06-15 5"));
  }
  // A single running counter feeds all eight arrays, so no two figures repeat. The first A_ACTI1
  // figure is 123456 + 9876 = 133332 cents, and the A_PASI arrays take the counter negated.
  std::int64_t cents = 123456;
  for (auto* a : {&d.ws.A_ACTI1, &d.ws.A_ACTI2})
    for (Money& m : *a) m = Money::fromCents(cents += 9876);
  for (auto* a : {&d.ws.A_PASI1, &d.ws.A_PASI2})
    for (Money& m : *a) m = Money::fromCents(-(cents += 5432));
  for (auto* a : {&d.ws.A_RESU1, &d.ws.A_RESU2})
    for (Money& m : *a) m = Money::fromCents(cents += 777);
  for (auto* a : {&d.ws.A_DIST1, &d.ws.A_DIST2})
    for (Money& m : *a) m = Money::fromCents(cents += 55);
  d.notesCurrent = Money::fromCents(1000);
  d.notesPrevious = Money::fromCents(900);
  return d;
}

void BM_DepositBytes(benchmark::State& state) {
  const DepositData d = company();
  // Only the bytes are built and nothing touches the disk. DoNotOptimize keeps the result from
  // being thrown away.
  for (auto _ : state) benchmark::DoNotOptimize(mx::accountsoutput::depositBytes(d));
}
BENCHMARK(BM_DepositBytes);

void BM_DepositFileWritten(benchmark::State& state) {
  const DepositData d = company();
  // mkdtemp replaces the six X's in place, so the pattern must be a writable array. The folder is
  // new each time this benchmark runs.
  char pattern[] = "/tmp/mx_deposit_bench_XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  const auto file = folder / "DEPOSITO.XML";
  std::string failure;
  const mx::bench::CpuSplit split;
  // Every iteration after the first writes the file where the previous iteration left its copy.
  for (auto _ : state)
    if (!mx::accountsoutput::writeDepositFile(file, d, failure))
      state.SkipWithError(failure.c_str());
  // Reported before the folder is removed, so the removal's system time stays out of the split.
  split.report(state);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DepositFileWritten)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
