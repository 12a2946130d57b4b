/*
 * Reads the system clock, so a clock adjustment can move the result backwards.
 */
#include <services/livewire/unix_time.h>

#include <chrono>

namespace livewire {

std::int64_t system_unix_seconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace livewire
