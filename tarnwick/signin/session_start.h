// The session start: turns the stored token pair into a live signed-in session. It checks the
// access token, activates the device session, starts the presence channel with the session id,
// loads the profile into the settings and records, keeps the daily login streak and asks for the
// day's login bonus. Blocking (one server request after another): run it on a worker, never on
// the GUI thread. It writes only the shell's thread-safe state; the caller updates the screen.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tarnwick::signin {

// The presence channel manager as the sign-in drives it. Every member may be called from a
// worker thread; an empty member does nothing.
struct PresenceControl {
  std::function<void(const std::optional<std::string>&)> set_session_id;
  std::function<void()> start;
  std::function<void()> stop;
};

enum class SessionStart {
  no_refresh_token,    // nothing was asked or changed
  activation_refused,  // the server refused the device session (or could not be reached)
  profile_not_loaded,  // session and presence running, but IS_LOGGED_IN false
  completed,           // signed in: settings and records taken from the profile
};

struct SessionStartDeps {
  PresenceControl presence;
  std::function<std::chrono::sys_days()> today_utc;  // the system clock's UTC day when empty
};

SessionStart check_user_info(shell::AppState& state, const SessionStartDeps& deps);

// True when the outcome leaves a signed-in session behind.
inline bool session_running(SessionStart outcome) {
  return outcome == SessionStart::completed || outcome == SessionStart::profile_not_loaded;
}

}  // namespace tarnwick::signin
