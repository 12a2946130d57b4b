// The shell's operations over the API client, and the start checks, run on a worker with their
// result handed to the GUI thread (backendlink::run_async): no network call on the GUI thread.
#pragma once

#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/version_check.h>

#include <QObject>

#include <functional>

namespace tarnwick::shell {

// Blocking forms, for a worker (the start-up worker, the sign-in thread):
// the server's game parameters over the built-in ones (no answer changes nothing);
void set_game_parameters(AppState& state);
// the profile into the settings, avatar repairs sent with update_profile_settings;
void update_local_params(AppState& state, const nlohmann::json& profile);
// `preferred_language` to the server when signed in and the server answers the probe.
bool push_preferred_language(AppState& state);

// The application's start checks (probe, version notice, install ping) on a worker; `on_done`
// runs on the GUI thread, skipped when `context` is gone by then. `on_settled` runs on the worker
// as soon as `app_version_msg` is settled, before the ping.
void start_checks_async(AppState& state, std::function<void(StartChecksResult)> on_done,
                        QObject* context = nullptr, std::function<void()> on_settled = {});

}  // namespace tarnwick::shell
