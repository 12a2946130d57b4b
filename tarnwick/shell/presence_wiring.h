// The shell's side of the presence channel at load: `ws_mgr` is created, not started, with the
// install identity, the presence path, a 30 s heartbeat and the online table's three presence
// handlers.
#pragma once

#include <services/livewire/channel_event.h>
#include <tarnwick/shell/app_state.h>

#include <functional>
#include <string>

namespace tarnwick::shell {

// The online table's presence handlers; an empty one is not called.
struct PresenceHandlers {
  std::function<void(const std::string& status)> on_ws_status;
  std::function<void(const livewire::PresenceEvent& event)> on_ws_event;
  std::function<void(const std::string& reason, int code)> on_ws_kicked;
};

inline constexpr const char* PRESENCE_PATH = "/ws/presence/";
inline constexpr double PRESENCE_PING_INTERVAL = 30.0;

// Needs the API client and the install identity. Opens no connection and starts no thread.
void create_presence_manager(AppState& state, PresenceHandlers handlers);
// The load hook (LoadHooks::create_presence_manager) that does it with `handlers`.
std::function<void(AppState&)> presence_manager_hook(PresenceHandlers handlers);

}  // namespace tarnwick::shell
