#pragma once
// Counts heap allocations of the whole benchmark process (global operator new is replaced in
// AllocCounter.cpp). Read the count before and after the measured loop.
#include <cstdint>

namespace kitout::bench {
uint64_t AllocationCount();
}
