// The texts the round's code shows, read at the moment they are shown, so a language switch takes
// effect at once: the language files' texts by key, and the choice of a fixed text by language.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::game {

// The current language's text of `key`; empty when the files have none.
std::string language_text(std::string_view key);
// True while the interface is Chinese.
bool chinese();
// The fixed text of the current language.
inline std::string pick(std::string_view chinese_text, std::string_view english_text) {
  return std::string(chinese() ? chinese_text : english_text);
}
// The display name of a suit or joker ("♠" ... "RJ").
std::string suit_display_name(std::string_view code);

}  // namespace tarnwick::game
