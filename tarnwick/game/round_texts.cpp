/*
 * Reads the language, texts and suit names from the shared application state on each call and
 * keeps nothing between calls.
 */
#include <tarnwick/game/round_texts.h>
#include <tarnwick/shell/app_state.h>

namespace tarnwick::game {

std::string language_text(std::string_view key) {
  return shell::app_state().texts.with(
      [key](const shell::LanguageTexts& t) { return t.get_text(key); });
}

// Any language value other than "CHN" counts as not Chinese, so pick() then gives the English
// text.
bool chinese() {
  return shell::app_state().settings.with(
      [](const shell::Settings& s) { return s.language == "CHN"; });
}

std::string suit_display_name(std::string_view code) {
  return shell::app_state().texts.with(
      [code](const shell::LanguageTexts& t) { return t.suit_name(code); });
}

}  // namespace tarnwick::game
