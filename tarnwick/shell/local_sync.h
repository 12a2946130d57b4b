// The shell's operations that copy the server's answers into the process state: the profile into
// the settings and records, the game parameters, and the start checks' version notice. Each is
// blocking where it calls the server: callers run them on a worker, never on the GUI thread.
#pragma once

#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/version_check.h>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>

namespace tarnwick::shell {

// Language, avatar and nickname of the profile into `params` (and `language`, `avatar_files`),
// then stores the settings. `update_avatar` sends one avatar value to the server. A missing or
// empty profile changes nothing. A storage failure throws StorageError.
void update_local_params(AppState& state, const nlohmann::json& profile,
                         const std::function<void(const std::string&)>& update_avatar);

// Replaces `player_records` from the profile; a missing or empty profile keeps them.
void update_local_records(AppState& state, const nlohmann::json& profile);

// Fetches the server's game parameters (no value: nothing changes) and merges them over the
// built-in ones; the tunable values follow.
void set_game_parameters(AppState& state,
                         const std::function<std::optional<nlohmann::json>()>& fetch);

// The application's start checks (probe, version, install ping) with the state's endpoints; a
// version notice replaces `app_version_msg`. `on_settled` runs once the notice is in place (the
// ping may still be under way), and also when a check throws.
StartChecksResult apply_start_checks(AppState& state, const std::function<void()>& on_settled = {});

}  // namespace tarnwick::shell
