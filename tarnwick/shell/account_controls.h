// What the sign-in state opens on the single-player table: the login button's caption and which
// account commands are enabled. A member left empty keeps what the table shows.
#pragma once

#include <optional>
#include <string>

namespace tarnwick::shell {

struct AccountControls {
  std::optional<std::string> login_caption;
  std::optional<bool> dashboard_enabled;
  std::optional<bool> save_enabled;
  std::optional<bool> load_enabled;
  std::optional<bool> history_enabled;
  std::optional<bool> friends_enabled;
};

}  // namespace tarnwick::shell
