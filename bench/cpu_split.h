// The process's CPU time split into user time (the program's own work) and system time (the
// kernel's: reading tables, creating, flushing and renaming files), reported per iteration
// beside a benchmark's CPU time.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace mx::bench {

class CpuSplit {
 public:
  CpuSplit() { read(user_, system_); }
  // Adds "user_us" and "sys_us", microseconds per iteration since construction.
  void report(benchmark::State& state) const {
    double user = 0, system = 0;
    read(user, system);
    state.counters["user_us"] =
        benchmark::Counter((user - user_) * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["sys_us"] =
        benchmark::Counter((system - system_) * 1e6, benchmark::Counter::kAvgIterations);
  }

 private:
  static void read(double& user, double& system) {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    user = static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
    system = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
  }
  double user_ = 0, system_ = 0;
};

}  // namespace mx::bench
