// The English language file loaded into the process's state, with a fresh round, for the tests
// of a round's code.
#pragma once

#include <packages/asset_path/asset_path.h>
#include <tarnwick/shell/app_state.h>

#include <nlohmann/json.hpp>

namespace game_test {

inline void reset_round_state(const std::string& language = "ENG") {
  tarnwick::shell::AppState& app = tarnwick::shell::app_state();
  const char* file = language == "CHN" ? "locales/language_chn.json" : "locales/language_eng.json";
  const auto texts = tarnwick::shell::read_language_file(asset_path::must_find(file));
  app.texts.with([&](tarnwick::shell::LanguageTexts& t) { t.assign_from(texts, true); });
  app.settings.with([&](tarnwick::shell::Settings& s) { s.language = language; });
  app.round.set({});
}

inline std::string text(std::string_view key) {
  return tarnwick::shell::app_state().texts.with(
      [key](const tarnwick::shell::LanguageTexts& t) { return t.get_text(key); });
}

}  // namespace game_test
