// The table popups open at one time, so that a flood of invitations or join requests opens a few
// popups, not one each: at most one per key (the table invited to, the user asking to join), and
// at most a small number of them. GUI thread.
#pragma once

#include <widgetry/popup.h>

#include <QPointer>

#include <cstddef>
#include <map>
#include <string>

namespace tarnwick::online {

inline constexpr std::size_t MAX_OPEN_TABLE_POPUPS = 3;

class OpenPopups {
 public:
  explicit OpenPopups(std::size_t cap = MAX_OPEN_TABLE_POPUPS) : cap_(cap) {}

  // Whether a popup for `key` may open now: none for it is open, and fewer than the cap are.
  bool may_open(const std::string& key);
  // `popup` is open for `key` until it closes.
  void opened(const std::string& key, widgetry::Popup* popup);
  std::size_t open_count();

 private:
  void forget_closed();

  std::size_t cap_;
  std::map<std::string, QPointer<widgetry::Popup>> open_;
};

}  // namespace tarnwick::online
