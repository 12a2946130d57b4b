/*
 * Binds the shell's operations to the state's API client, so callers need not pass the server call
 * themselves. Without a client the profile and parameter calls are skipped. The lambdas hold
 * `state` by reference, so it has to outlive them, above all in the start checks, whose work goes
 * through run_async.
 */
#include <tarnwick/shell/service_calls.h>

#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/gui_language.h>
#include <tarnwick/shell/local_sync.h>

#include <nlohmann/json.hpp>

namespace tarnwick::shell {

void set_game_parameters(AppState& state) {
  if (!state.api_client) return;
  set_game_parameters(state, [&state] { return state.api_client->get_game_params(); });
}

void update_local_params(AppState& state, const nlohmann::json& profile) {
  // The client is tested only at sending: the settings still take the profile without one.
  update_local_params(state, profile, [&state](const std::string& avatar) {
    if (!state.api_client) return;
    backendlink::ProfileSettings settings;
    settings.avatar = avatar;
    state.api_client->update_profile_settings(settings);
  });
  // A language switched while signed out never reached the server: it learns it now.
  const auto given = profile.is_object() ? profile.find("language") : profile.end();
  // Compared after the settings took the profile; a profile without a language sends nothing.
  if (given != profile.end() && *given != state.settings.get().preferred_language)
    push_preferred_language(state);
}

bool push_preferred_language(AppState& state) {
  if (!state.api_client) return false;
  return push_preferred_language(state, [&state](const std::string& code) {
    backendlink::ProfileSettings settings;
    settings.language = code;
    // The server's answer goes to the log only and does not reach the return value.
    if (state.api_client->update_profile_settings(settings)) {
      TARN_LOG_INFO("The server took the preferred language {}.", code);
    } else {
      TARN_LOG_WARN("The server did not take the preferred language {}.", code);
    }
  });
}

void start_checks_async(AppState& state, std::function<void(StartChecksResult)> on_done,
                        QObject* context, std::function<void()> on_settled) {
  backendlink::run_async(
      [&state, on_settled = std::move(on_settled)] {
        // `on_settled` is handed into the checks, so it does not wait for their result as
        // `on_done` does.
        return apply_start_checks(state, on_settled);
      },
      [on_done = std::move(on_done)](StartChecksResult result) {
        if (on_done) on_done(std::move(result));
      },
      context);
}

}  // namespace tarnwick::shell
