/*
 * Works out the platform name afresh on each call from three sources: the name set in the process,
 * then the environment, then the build target. The mutex guards the set name.
 */
#include <platform/platform_name.h>

#include <cstdlib>
#include <mutex>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace platform {

namespace {
std::mutex name_mutex;
std::string override_name;

std::string compiled_name() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "ios";
#else
  return "macosx";
#endif
#elif defined(_WIN32)
  return "win";
#else
  return "linux";
#endif
}
}  // namespace

std::string platform_name() {
  std::lock_guard lock(name_mutex);
  if (!override_name.empty()) return override_name;
  // An empty variable counts as unset. With "ios" here and "android" set in the process, the
  // answer is "android".
  if (const char* env = std::getenv("TARNWICK_PLATFORM"); env && *env) return env;
  return compiled_name();
}

void set_platform_name(const std::string& name) {
  std::lock_guard lock(name_mutex);
  override_name = name;
}

bool is_mobile() {
  const auto name = platform_name();
  return name == "android" || name == "ios";
}

}  // namespace platform
