/*
 * Keeps the token pair behind a mutex and the switches and counters in atomics, so a test can
 * change or read them while client threads are running.
 */
#include <services/backendlink/tests/memory_tokens.h>

#include <stdexcept>

namespace backendlink::testing {

bool MemoryTokens::refresh_if_needed() {
  ++checks;
  return usable;
}

std::string MemoryTokens::access_token() const {
  std::lock_guard lock(mutex_);
  return access_;
}

std::string MemoryTokens::refresh_token() const {
  std::lock_guard lock(mutex_);
  return refresh_;
}

void MemoryTokens::save_tokens(const std::string& access, const std::string& refresh) {
  // Throws before anything is stored, so the old pair survives a failed save.
  if (save_fails) throw std::runtime_error("the token file cannot be written");
  set(access, refresh);
}

void MemoryTokens::clear_tokens() {
  ++clears;
  set("", "");
}

// Both strings change under one lock, but a reader fetches them in two calls and may see a change
// in between.
void MemoryTokens::set(const std::string& access, const std::string& refresh) {
  std::lock_guard lock(mutex_);
  access_ = access;
  refresh_ = refresh;
}

}  // namespace backendlink::testing
