#pragma once
// The process's resident memory as the kernel reports it in /proc/self/status.
#include <cstdint>

namespace kitout::autoplay {

// Peak resident set size (VmHWM) in KiB; -1 where the kernel does not say.
int64_t PeakResidentKiB();

}  // namespace kitout::autoplay
