/*
 * Runs the server requests of a session start in a fixed order and stops at the first failure that
 * the rest depends on. check_user_info needs a refresh token, then an activated device session,
 * whose identifier goes to the presence channel and the API client, then a profile. The profile
 * supplies the settings and, through keep_streak, decides the daily bonus. Failures after that
 * point do not change the outcome if they are caught or reported by a return value.
 */
#include <tarnlog/logger.h>
#include <tarnwick/shell/local_sync.h>
#include <tarnwick/shell/service_calls.h>
#include <tarnwick/signin/login_streak.h>
#include <tarnwick/signin/session_start.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace tarnwick::signin {

namespace {

// Only the JSON value true passes; 1, "true" and null do not.
bool is_true(const backendlink::Json& value) { return value.is_boolean() && value.get<bool>(); }

std::optional<std::string> session_id_of(const backendlink::Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  const auto it = answer.find("session_id");
  if (it == answer.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // A numeric identifier such as 42 becomes the text "42".
  return it->dump();
}

// session_id is written only after the server said ok, and may be empty even then. A refusal and
// an exception both give false, so the caller cannot tell them apart.
bool activate(shell::AppState& state, std::optional<std::string>& session_id) {
  try {
    const backendlink::ApiResponse r = state.api_client->activate_session(state.facts.INSTALL_ID);
    if (!is_true(r.value("ok"))) return false;
    session_id = session_id_of(r.json());
    return true;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Session activation failed: {}", e.what());
    return false;
  }
}

std::string own_avatar(const shell::AppState& state) {
  const auto files = state.settings.get().avatar_files;
  return files.empty() ? shell::avatar_files_default()[0] : files[0];
}

void keep_streak(shell::AppState& state, const nlohmann::json& profile,
                 std::chrono::sys_days today) {
  const StreakStep step = login_streak(profile, today);
  if (step.unreadable) {
    TARN_LOG_WARN("The profile's login streak could not be read; it starts again today.");
  }
  if (step.days) {
    TARN_LOG_DEBUG("Last login date: {}, today: {}, days diff: {}",
                   profile.value("last_login_date", std::string()), iso_date(today), *step.days);
  }
  // Without a new count there is nothing to send, neither the date nor a bonus request.
  if (!step.new_count) return;
  backendlink::ProfileSettings update;
  update.last_login_date = iso_date(today);
  update.consecutive_login_days = *step.new_count;
  state.api_client->update_profile_settings(update);
  if (!step.bonus) return;
  // The message promises experience the server grants, so it appears only once it has.
  if (!state.api_client->update_game_progress(std::nullopt, true)) {
    TARN_LOG_WARN("The login bonus was not granted; no bonus message.");
    return;
  }
  const bool chinese = state.settings.get().language == "CHN";
  const std::string message = bonus_message(*step.new_count, step.bonus_exp, chinese);
  state.messages.with([&](shell::Messages& m) { m.exp_award_msg = message; });
  TARN_LOG_INFO("{}", message);
}

}  // namespace

SessionStart check_user_info(shell::AppState& state, const SessionStartDeps& deps) {
  if (!state.token_manager || !state.api_client) return SessionStart::no_refresh_token;
  if (state.token_manager->refresh_token().value_or("").empty()) {
    return SessionStart::no_refresh_token;
  }
  // Refreshed before the activation, which is the first request here to need a current access
  // token.
  if (state.token_manager->is_expired()) state.token_manager->refresh_access_token();

  std::optional<std::string> session_id;
  if (!activate(state, session_id)) {
    TARN_LOG_WARN("Failed to activate session with existing token.");
    return SessionStart::activation_refused;
  }
  // The channel gets the identifier before it starts, so that start already finds it.
  if (deps.presence.set_session_id) deps.presence.set_session_id(session_id);
  if (deps.presence.start) deps.presence.start();
  state.api_client->set_session_id(session_id);

  const auto loaded = state.api_client->get_data_profile();
  if (!loaded || !loaded->is_object() || loaded->empty()) {
    state.session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = false; });
    TARN_LOG_WARN("Failed to load user profile");
    return SessionStart::profile_not_loaded;
  }
  const nlohmann::json profile(*loaded);
  state.session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = true; });

  // A missing, null or empty avatar is filled on the server from the local settings; the profile
  // copy in hand stays as it was.
  const auto avatar = profile.find("avatar");
  if (avatar == profile.end() || avatar->is_null() ||
      (avatar->is_string() && avatar->get<std::string>().empty())) {
    backendlink::ProfileSettings update;
    update.avatar = own_avatar(state);
    state.api_client->update_profile_settings(update);
  }
  // Settings that cannot be stored do not end the sign-in: the streak and the records still
  // follow.
  try {
    shell::update_local_params(state, profile);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The profile's settings could not be stored: {}", e.what());
  }
  TARN_LOG_INFO("Logged in with valid token.");

  keep_streak(state, profile, deps.today_utc ? deps.today_utc() : today_utc());

  // Read again because the avatar, streak and bonus requests may have changed the profile. If this
  // request brings nothing, the local records are not updated and the outcome is still completed.
  if (const auto again = state.api_client->get_data_profile())
    shell::update_local_records(state, nlohmann::json(*again));
  return SessionStart::completed;
}

}  // namespace tarnwick::signin
