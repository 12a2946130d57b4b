// Switching the interface language: the codes, the texts of the language file, and telling the
// server the user's preferred language.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <functional>
#include <string>

namespace tarnwick::shell {

// "CHN" selects Chinese, anything else English. Reads the language file and takes its texts (the
// start-up-only ones too when `is_initialization`), then sets `language` and `preferred_language`.
// A missing, unreadable or incomplete file throws LanguageFileError and changes nothing. When
// signed in, it then tells the server (push_preferred_language) on a worker and returns at once;
// `state` must outlive that call (the shell waits for its workers before it goes).
void set_gui_language(AppState& state, const std::string& to_language,
                      bool is_initialization = false);

// When signed in and the server answers the probe: calls `update_profile_language` with
// `preferred_language` and answers true. Blocking (probe and request): run it on a worker.
bool push_preferred_language(
    AppState& state, const std::function<void(const std::string&)>& update_profile_language);

}  // namespace tarnwick::shell
