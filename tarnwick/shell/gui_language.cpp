/*
 * Switches the interface language locally first, then tells the server in the background. The
 * texts are read and taken before the settings change, so a file that throws LanguageFileError
 * leaves the old language in place. The push is started only for a signed-in user.
 */
#include <tarnwick/shell/gui_language.h>

#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/health_probe.h>
#include <tarnwick/shell/service_calls.h>

#include <nlohmann/json.hpp>

namespace tarnwick::shell {

void set_gui_language(AppState& state, const std::string& to_language, bool is_initialization) {
  // Any code other than "CHN" selects English.
  const bool chinese = to_language == "CHN";
  const auto& path = chinese ? state.facts.language_file_chn : state.facts.language_file_eng;
  const auto file = read_language_file(path);
  state.texts.with([&](LanguageTexts& texts) { texts.assign_from(file, is_initialization); });
  state.settings.with([&](Settings& s) {
    s.language = chinese ? "CHN" : "ENG";
    s.preferred_language = preferred_language_for(s.language);
  });
  // The probe and the profile update block; the switch itself must not wait for them.
  if (state.session.get().IS_LOGGED_IN) {
    // The task holds state by reference, so state must outlive it.
    backendlink::run_async([&state] { return push_preferred_language(state); },
                           [](bool sent) {
                             if (!sent)
                               TARN_LOG_INFO(
                                   "The preferred language was not sent: signed out, or the "
                                   "server cannot be reached.");
                           });
  }
}

bool push_preferred_language(
    AppState& state, const std::function<void(const std::string&)>& update_profile_language) {
  // Checked again here because the user may have signed out before the task runs.
  if (!state.session.get().IS_LOGGED_IN) return false;
  if (!state.send || !is_connected(state.send, state.facts.endpoints.SITE_BASE_URL)) return false;
  // Read after the probe, so a switch made meanwhile sends the newer language.
  update_profile_language(state.settings.get().preferred_language);
  return true;
}

}  // namespace tarnwick::shell
