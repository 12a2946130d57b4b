/*
 * Applies what the server sends to the shared state: the profile to settings and player records,
 * the game parameters to the game, and the start checks to the notices. An answer that yields
 * nothing usable leaves the current values in place.
 */
#include <tarnwick/shell/local_sync.h>

#include <tarnwick/shell/profile_sync.h>

#include <nlohmann/json.hpp>

namespace tarnwick::shell {

void update_local_params(AppState& state, const nlohmann::json& profile,
                         const std::function<void(const std::string&)>& update_avatar) {
  const auto current = state.settings.get();
  auto sync = sync_params_from_profile(profile, current.params, current.avatar_files);
  if (!sync) return;
  // The avatar calls come before the settings change, so an exception from one leaves settings and
  // stored parameters as they were.
  for (const auto& avatar : sync->avatar_updates)
    if (update_avatar) update_avatar(avatar);
  state.settings.with([&](Settings& s) {
    // The interface has one language, which only the user's own switch changes: the profile's
    // does not replace it under the widgets already built (the server is told it instead).
    sync->params.set_language(s.language);
    s.params = sync->params;
    s.avatar_files = sync->avatar_files;
  });
  // Saving comes after set_language above, so the stored record carries the kept language and not
  // the profile's.
  if (state.storage) state.storage->save_params(sync->params.record());
}

void update_local_records(AppState& state, const nlohmann::json& profile) {
  if (auto records = records_from_profile(profile)) state.player_records.set(*records);
}

void set_game_parameters(AppState& state,
                         const std::function<std::optional<nlohmann::json>()>& fetch) {
  const auto server = fetch();
  if (!server) return;
  // The merge starts from the game parameters held now, not from a copy taken before the fetch.
  state.game.with([&](GameParams& g) { g = with_server_game_params(g, server); });
}

StartChecksResult apply_start_checks(AppState& state, const std::function<void()>& on_settled) {
  // Whatever happens, whoever waits for the notice is let go.
  struct Settle {
    const std::function<void()>& fn;
    bool done = false;
    void operator()() {
      // The flag makes the destructor's call do nothing once the notice has settled; the
      // destructor covers an exception or a run that never reports.
      if (!done && fn) fn();
      done = true;
    }
    ~Settle() { (*this)(); }
  } settle{on_settled};
  StartChecksInput input;
  input.site_base = state.facts.endpoints.SITE_BASE_URL;
  input.api_base = state.facts.endpoints.API_BASE_URL;
  input.version_url = state.facts.endpoints.APP_VERSION_URL;
  input.app_version = state.facts.APP_VERSION;
  input.language = state.settings.get().language;
  input.install_meta = state.facts.install_meta;
  return run_start_checks(state.send, input, [&](const StartChecksResult& partial) {
    // The message is stored before settle runs, so whoever is let go already finds it.
    if (partial.app_version_msg)
      state.messages.with([&](Messages& m) { m.app_version_msg = *partial.app_version_msg; });
    settle();
  });
}

}  // namespace tarnwick::shell
