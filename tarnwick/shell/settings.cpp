/*
 * Builds the settings the screens run with from the stored record, or from a fresh default record
 * when none can be read. Stored members pass a type check before they replace the values already
 * in the result, so a wrong type costs only that one value. Both sources then meet in the same
 * last steps: the first-run flag, the repair of the user's own avatar, the theme's colours and the
 * language pair. The record travels with the result, so later changes are made in it and saved
 * from it.
 */
#include <tarnwick/shell/settings.h>

#include <tarnjson/member.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/gameplay_constants.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <type_traits>

namespace tarnwick::shell {

namespace {

// T is taken from the fallback and picks the check: bool wants a JSON boolean, anything else a
// JSON text. A stored "music_on": "yes" is a text, so the fallback comes back and no exception is
// thrown.
template <class T>
T value_or(const Record& record, const char* key, T fallback) {
  const auto it = record.find(key);
  if (it == record.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) return it->template get<bool>();
  } else {
    if (it->is_string()) return it->template get<std::string>();
  }
  return fallback;
}

// A stored avatar list is used only when it is four texts; any other shape gives the defaults.
std::vector<std::string> avatar_list(const Record& record) {
  const Record* files = tarnjson::member(record, "avatar_files");
  // The size is held to the default list's four because callers index the seats, as load_settings
  // does with seat 0.
  if (!files || !files->is_array() || files->size() != avatar_files_default().size())
    return avatar_files_default();
  std::vector<std::string> list;
  for (const auto& entry : *files) {
    // One bad entry drops the whole list, not just that seat, so a result never mixes stored and
    // default avatars.
    if (!entry.is_string()) return avatar_files_default();
    list.push_back(entry.get<std::string>());
  }
  return list;
}

}  // namespace

const std::vector<std::string>& avatar_files_default() {
  static const std::vector<std::string> defaults = {"avatar_47.png", "avatar_22.png",
                                                    "avatar_48.png", "avatar_26.png"};
  return defaults;
}

Record params_default(const std::string& music_file) {
  Record params = Record::object();
  params["first_time_run"] = true;
  params["language"] = "ENG";
  params["background_theme"] = DEFAULT_THEME;
  params["avatar_files"] = avatar_files_default();
  params["nickname"] = "Player";
  params["music_file"] = music_file;
  params["music_on"] = false;
  params["sound_effect_on"] = true;
  return params;
}

std::string default_music_file(const std::filesystem::path& bgmusic_path) {
  return (bgmusic_path / (std::string("bg_music") + SOUND_FILE_EXT)).string();
}

std::string preferred_language_for(const std::string& language) {
  return language == "CHN" ? "zh-hans" : "en";
}

// Reads background_theme, so it must run after that member is settled and again after each later
// change of it.
void apply_theme_colours(Settings& settings) {
  const auto colours = theme_colours(settings.background_theme);
  settings.background_color = colours.window_bg;
  settings.window_text_color = colours.window_text_color;
  settings.button_color = colours.button_bg;
  settings.bn_text_color = colours.bn_text_color;
}

Settings load_settings(const tarnwick_storage::Storage& storage, bool debug,
                       const std::string& default_music_file) {
  Settings s;
  s.avatar_files = avatar_files_default();
  s.music_file = default_music_file;

  std::optional<Record> loaded;
  // With an error code the existence test does not throw; a path that cannot be examined counts as
  // no file.
  std::error_code ec;
  if (std::filesystem::exists(storage.params_path(), ec)) {
    TARN_LOG_INFO("Loading params from file: {}", storage.params_path());
    loaded = storage.load_params();
  }
  if (loaded) {
    s.params = std::move(*loaded);
    const Record& stored = s.params.record();
    // Each fallback is the value already in s, so a missing or mistyped member leaves the default
    // standing.
    s.background_theme = value_or(stored, "background_theme", s.background_theme);
    s.avatar_files = avatar_list(stored);
    s.music_file = value_or(stored, "music_file", s.music_file);
    s.music_on = value_or(stored, "music_on", s.music_on);
    s.sound_effect_on = value_or(stored, "sound_effect_on", s.sound_effect_on);
  } else {
    s.params = params_default(default_music_file);
    TARN_LOG_INFO("No saved params found. Using default params.");
    // Stored at once, so the next start finds a file.
    storage.save_params(s.params.record());
  }
  s.IS_FIRST_TIME_RUN = value_or(s.params.record(), "first_time_run", true);

  // Index 0 is the user's own seat. It exists on both paths, as avatar_list gives four entries or
  // the defaults.
  auto& own = s.avatar_files[0];
  const bool empty_own = own.empty();
  const bool web_own = !debug && own.rfind("http", 0) == 0;
  if (empty_own || web_own) {
    own = avatar_files_default()[0];
    // Only the record in memory is brought into line here; the file changes with the next save.
    s.params.set_avatar_files(s.avatar_files);
  }

  apply_theme_colours(s);
  // The fallback is spelled as std::string because T is deduced from it; a bare literal would give
  // a character pointer.
  s.language = value_or(s.params.record(), "language", std::string("ENG"));
  s.preferred_language = preferred_language_for(s.language);
  return s;
}

}  // namespace tarnwick::shell
