#pragma once
// Counts heap allocations of the whole benchmark process (global operator new is replaced in
// AllocCounter.cpp). Read the count before and after the measured loop.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace kitout::bench {
uint64_t AllocationCount();

// Reports the allocations since `before`, per iteration of the measured loop, as counter `name`.
inline void ReportAllocations(benchmark::State& state, uint64_t before, const char* name = "allocs_per_frame") {
  const double allocs = static_cast<double>(AllocationCount() - before);
  state.counters[name] = benchmark::Counter(allocs / static_cast<double>(state.iterations()));
}
}  // namespace kitout::bench
