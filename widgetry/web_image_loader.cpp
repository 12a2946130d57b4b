/*
 * Keeps one process-wide image loader behind a mutex, for setting and fetching from different
 * threads.
 */
#include <widgetry/web_image_loader.h>

#include <mutex>
#include <utility>

namespace widgetry {

namespace {

struct LoaderSlot {
  std::mutex mutex;
  WebImageLoader loader;
};

LoaderSlot& slot() {
  static LoaderSlot instance;
  return instance;
}

}  // namespace

void set_web_image_loader(WebImageLoader loader) {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  s.loader = std::move(loader);
}

// Returns a copy, so the caller runs the loader without holding the lock.
WebImageLoader web_image_loader() {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  return s.loader;
}

}  // namespace widgetry
