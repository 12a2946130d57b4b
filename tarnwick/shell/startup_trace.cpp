/*
 * Writes one line per start-up event to stderr, with wall-clock nanoseconds and resident memory,
 * when the trace variable is set.
 */
#include <tarnwick/shell/startup_trace.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tarnwick::shell {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of "VmRSS:"; strtol passes the blanks and stops at the unit, so
    // "VmRSS:  5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

void startup_trace(const char* event) {
  // Read once, at the first call; even an empty value enables the trace.
  static const bool enabled = std::getenv("TARNWICK_STARTUP_TRACE") != nullptr;
  if (!enabled) return;
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  std::fprintf(stderr, "tarnwick-startup %s %lld %ld\n", event, static_cast<long long>(now),
               resident_kib());
  std::fflush(stderr);
}

}  // namespace tarnwick::shell
