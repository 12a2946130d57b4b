// The process's peak resident memory, for the benchmarks that report what a run cost in memory.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// In KiB; -1 where the system does not say.
inline long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace bench
