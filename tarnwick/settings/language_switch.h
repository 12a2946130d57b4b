// The language button of the single-player table: switches the interface between Chinese and
// English at any time. Both files it needs (the caption translation record and the new
// language's texts) are read and checked before anything changes; then the language is stored,
// the captions of every table screen are re-texted, and the window title, the message line, the
// title labels, the computer players' names and the host and partner markers are rewritten.
#pragma once

#include <tarnwick/settings/settings_hooks.h>

#include <nlohmann/json_fwd.hpp>

#include <QObject>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::settings {

// The handler of the language button (`instance` is the button, not used). GUI thread. When a
// file cannot be read or is incomplete, the language stays as it was and a warning says so.
void change_gui_language(shell::AppState& state, const SettingsHooks& hooks);

// "CHN" after "ENG"; "ENG" after anything else.
std::string toggled_language(const std::string& language);

// The caption translation record: one flat record from a caption to the same caption in the
// other language. Throws shell::LanguageFileError when it cannot be read or is not a record.
nlohmann::json read_translations(const std::string& path);

// The caption shown instead of `text`; `text` itself when the record has no text for it.
std::string translated(const nlohmann::json& translations, const std::string& text);

// The round as the seat markers show it.
struct MarkerRound {
  std::optional<int> host_player;
  bool is_partner_revealed = false;
  std::vector<int> defense_team;  // the host's side, as the partner finding gave it
};
struct MarkerTexts {
  std::string host;        // player_host_text
  std::string partner;     // player_partner_text_1
  std::string host_alone;  // player_partner_text_2
};

// The text each seat's marker label gets from a language switch; no value for a label that
// keeps its text. The host's partner is the other member of the host's side.
std::array<std::optional<std::string>, 4> seat_marker_texts(const MarkerRound& round,
                                                            const MarkerTexts& texts);

}  // namespace tarnwick::settings
