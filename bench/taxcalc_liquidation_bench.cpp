// Each liquidation screen's computation as it runs when the screen opens: its opening steps
// and its recomputation over the section's items, for a company with figures in every group.
#include <benchmark/benchmark.h>

#include "taxcalc/deduction_limits.h"
#include "taxcalc/liquidation_steps.h"

namespace {

using namespace mx::platform::literals;
using mx::platform::Money;
using mx::taxcalc::DeductionSummary;
using mx::taxcalc::item;
using mx::taxcalc::Items;
using mx::taxcalc::LiquidationContext;

// Slot k of the summary holds (k + 1) × 1,234.56, so every slot differs: slot 0 is 1,234.56 and
// slot 2 is 3,703.68. Both deduction benchmarks open their screens against these slots.
DeductionSummary summary() {
  DeductionSummary d{};
  for (std::size_t k = 0; k < d.size(); ++k)
    d[k] = Money::fromCents(static_cast<std::int64_t>(k + 1) * 123'456);
  return d;
}

// Only the size and the period days differ from a default context. It is built once and passed
// unchanged to both L1 steps on every iteration.
LiquidationContext newCompany() {
  LiquidationContext ctx;
  ctx.size = "5";
  ctx.periodDays = 181;
  return ctx;
}

void BM_GrossTaxL1(benchmark::State& state) {
  const LiquidationContext ctx = newCompany();
  for (auto _ : state) {
    // The items are rebuilt inside the loop, so each iteration opens and recomputes from the same
    // two entered items.
    Items l1{};
    item(l1, 1) = 400000.00_eur;
    item(l1, 21) = 12.34_eur;
    mx::taxcalc::openL1(l1, ctx, false);
    mx::taxcalc::recomputeL1(l1, ctx, 0);
    benchmark::DoNotOptimize(l1);
  }
}
BENCHMARK(BM_GrossTaxL1);

void BM_ReductionsL2(benchmark::State& state) {
  const LiquidationContext ctx;
  const DeductionSummary d = summary();
  for (auto _ : state) {
    Items l2{};
    item(l2, 1) = 72561.65_eur;
    // Items 3 to 8 take j × 100.00, from 300.00 for item 3 to 800.00 for item 8.
    for (int j = 3; j <= 8; ++j) item(l2, j) = Money::fromCents(j * 10'000);
    // The maxima that openL2 returns are the input of recomputeL2, so the opening step must run
    // first.
    const auto maxima = mx::taxcalc::openL2(l2, d);
    mx::taxcalc::recomputeL2(l2, maxima, ctx, 3);
    benchmark::DoNotOptimize(l2);
  }
}
BENCHMARK(BM_ReductionsL2);

void BM_DeductionsL4(benchmark::State& state) {
  const LiquidationContext ctx;
  const DeductionSummary d = summary();
  for (auto _ : state) {
    Items l4{};
    item(l4, 1) = 72561.65_eur;
    item(l4, 2) = 100.00_eur;
    // The limits returned by the opening step feed the recomputation, just as the maxima do for
    // L2.
    const auto limits = mx::taxcalc::openL4(l4, d, ctx);
    mx::taxcalc::recomputeL4(l4, limits, 0);
    benchmark::DoNotOptimize(l4);
  }
}
BENCHMARK(BM_DeductionsL4);

void BM_DistributionAfterL4(benchmark::State& state) {
  const DeductionSummary d = summary();
  Items l4{};
  item(l4, 1) = 72561.65_eur;
  for (int n = 13; n <= 18; ++n) item(l4, n) = 5000.00_eur;
  Items full{};
  // Item k holds k × 77.77, so item 51 is 3,966.27. This source stays fixed while the records are
  // rebuilt from it on every iteration.
  for (int k = 1; k <= 51; ++k) item(full, k) = Money::fromCents(k * 7'777);
  for (auto _ : state) {
    // The four records are copied fresh each time, so every call distributes into the same
    // starting records.
    mx::taxcalc::DeductionRecords records{full, full, full, full};
    mx::taxcalc::F_CALCUDED(l4, d, records);
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(BM_DistributionAfterL4);

void BM_SubtractedL7(benchmark::State& state) {
  LiquidationContext ctx;
  ctx.joint = true;
  ctx.stateShare = mx::platform::Decimal::fromParts(6025, 4);
  for (auto _ : state) {
    Items l7{};
    item(l7, 1) = 72561.65_eur;
    // Items 3 to 10 take k × 10.01, from 30.03 up to 100.10.
    for (int k = 3; k <= 10; ++k) item(l7, k) = Money::fromCents(k * 1'001);
    mx::taxcalc::recomputeL7(l7, ctx);
    benchmark::DoNotOptimize(l7);
  }
}
BENCHMARK(BM_SubtractedL7);

void BM_ResultL5(benchmark::State& state) {
  LiquidationContext ctx;
  ctx.joint = true;
  ctx.stateShare = mx::platform::Decimal::fromParts(6025, 4);
  for (auto _ : state) {
    Items l5{};
    item(l5, 1) = 70000.01_eur;
    // Items 5 to 10 take k × 500.00, from 2,500.00 up to 5,000.00.
    for (int k = 5; k <= 10; ++k) item(l5, k) = Money::fromCents(k * 50'000);
    mx::taxcalc::recomputeL5(l5, ctx);
    benchmark::DoNotOptimize(l5);
  }
}
BENCHMARK(BM_ResultL5);

}  // namespace

BENCHMARK_MAIN();
