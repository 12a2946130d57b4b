/*
 * Writes one line per start-up milestone to standard error, joining the wall clock, the resident
 * memory from procfs and the CPU time from getrusage; without the environment variable a call
 * returns before it measures.
 */
#include <tarnwick/app/startup_trace.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace tarnwick::app {

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The offset 6 is the length of "VmRSS:"; strtol skips the blanks after it and stops at the
    // unit, so "VmRSS:   5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

void startup_trace(const char* event) {
  // Looked up once, at the first call; setting the variable later in the process has no effect.
  static const bool enabled = std::getenv("TARNWICK_STARTUP_TRACE") != nullptr;
  if (!enabled) return;
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  std::fprintf(stderr, "tarnwick-startup %s %lld %ld %.1f\n", event, static_cast<long long>(now),
               resident_kib(), ms(usage.ru_utime) + ms(usage.ru_stime));
  std::fflush(stderr);
}

}  // namespace tarnwick::app
