/*
 * Scans the status text for the peak memory line and reads its number.
 */
#include "autoplay/ProcessMemory.h"

#include <cstdio>
#include <cstring>

namespace kitout::autoplay {

int64_t PeakResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      // %lld skips the blanks after the 6-character label and stops before the unit.
      if (std::sscanf(line + 6, "%lld", &kib) != 1) kib = -1;
      break;
    }
  std::fclose(f);
  return kib;
}

}  // namespace kitout::autoplay
