#pragma once
// Counts heap allocations of the whole benchmark process (global operator new is replaced in
// AllocCounter.cpp). Read the count before and after the measured loop.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace kitout::bench {
uint64_t AllocationCount();

// Reports the allocations since `before`, per iteration of the measured loop, as counter `name`.
// The analytics worker writes the events of the set-up (a level's start) on its own thread, and the
// count is of the whole process: waits (a second at most) until it has nothing left, so the count
// of the measured loop holds the frames' own allocations only.
void WaitForAnalytics();

inline void ReportAllocations(benchmark::State& state, uint64_t before, const char* name = "allocs_per_frame") {
  const double allocs = static_cast<double>(AllocationCount() - before);
  state.counters[name] = benchmark::Counter(allocs / static_cast<double>(state.iterations()));
}
}  // namespace kitout::bench
