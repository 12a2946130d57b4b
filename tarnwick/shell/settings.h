// The user's settings record `params` and the values the screens take from it (theme colours,
// avatars, music, language), loaded from the settings file or created from the defaults.
#pragma once

#include <packages/tarnwick_storage/storage.h>
#include <tarnwick/shell/settings_record.h>
#include <tarnwick/shell/themes.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::shell {

struct Settings {
  SettingsRecord params;
  std::string background_theme = std::string(DEFAULT_THEME);
  std::vector<std::string> avatar_files;
  std::string music_file;
  bool music_on = false;
  bool sound_effect_on = true;
  bool IS_FIRST_TIME_RUN = true;
  std::string language = "ENG";
  std::string preferred_language = "en";
  Rgba background_color{};
  Rgba window_text_color{};
  Rgba button_color{};
  Rgba bn_text_color{};
};

// The four seats' default avatars: the user, then the three computer players.
const std::vector<std::string>& avatar_files_default();

// A new record each call, so a change of the live record never reaches the defaults.
Record params_default(const std::string& music_file);

// The music of the default settings: "bg_music.ogg" in the music folder.
std::string default_music_file(const std::filesystem::path& bgmusic_path);

// "zh-hans" for "CHN", else "en": the language code the server speaks.
std::string preferred_language_for(const std::string& language);

// Reads the settings file, or creates the defaults and stores them when there is none (a corrupt
// file counts as none). Logs "Loading params from file: ..." or "No saved params found. ...".
// Throws tarnwick_storage::StorageError when the defaults cannot be stored.
Settings load_settings(const tarnwick_storage::Storage& storage, bool debug,
                       const std::string& default_music_file);

// The four colours of the settings' theme.
void apply_theme_colours(Settings& settings);

}  // namespace tarnwick::shell
