/*
 * Tracks open popups by key and drops closed or destroyed ones before each count, so no close
 * signal is needed.
 */
#include <tarnwick/online/popups/open_popups.h>

namespace tarnwick::online {

void OpenPopups::forget_closed() {
  std::erase_if(open_, [](const auto& entry) {
    const widgetry::Popup* popup = entry.second.data();
    return popup == nullptr || !popup->is_open();
  });
}

bool OpenPopups::may_open(const std::string& key) {
  forget_closed();
  return open_.size() < cap_ && !open_.contains(key);
}

// A null popup is not recorded, so it takes no place under the cap.
void OpenPopups::opened(const std::string& key, widgetry::Popup* popup) {
  if (popup != nullptr) open_[key] = popup;
}

std::size_t OpenPopups::open_count() {
  forget_closed();
  return open_.size();
}

}  // namespace tarnwick::online
