// The full recomputation of the tax base screen (every stage, as on opening) as a pure
// function, over a company that uses every stage: corrections, the correction limited by the
// base, the three capitalization components, an offset limited by the percentage and four
// levelling lines; and the same for a cooperative.
#include <benchmark/benchmark.h>

#include "taxcalc/tax_base.h"

namespace {
using namespace mx::platform::literals;
using mx::taxcalc::BaseItems;
using mx::taxcalc::BaseRules;
using mx::taxcalc::item;

BaseItems company() {
  BaseItems a{};
  item(a, 1) = 2'345'678.91_eur;
  item(a, 15) = 12'000_eur;
  item(a, 16) = 3'500_eur;
  item(a, 18) = 800_eur;
  item(a, 20) = 25'000_eur;
  item(a, 3) = 90'000_eur;
  item(a, 29) = 80'000_eur;
  item(a, 41) = 70'000_eur;
  item(a, 5) = 100'000_eur;
  item(a, 6) = 70_eur;
  item(a, 21) = 3'000'000_eur;
  for (const int n : {8, 32, 44, 48}) item(a, n) = 40'000_eur;
  return a;
}

void BM_FullBaseRecomputation(benchmark::State& state) {
  const BaseItems start = company();
  const BaseRules rules{state.range(0) != 0, mx::taxcalc::offsetThreshold(365)};
  for (auto _ : state) {
    BaseItems a = start;
    benchmark::DoNotOptimize(mx::taxcalc::F_AJUST_2(0, a, rules));
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_FullBaseRecomputation)->Arg(0)->Arg(1)->ArgName("cooperative");

}  // namespace

BENCHMARK_MAIN();
