// The settings file as the shell loads it at start, from a scratch copy of the data folder (the
// first byte chooses the debug mode). A file that is a JSON object within its limits is used and
// left as it was; any other is kept aside whole and the defaults are written and used. Either way
// the settings are whole: four avatars with a usable own one, the server's language code matching
// the language, the theme's colours; and a second load gives the same settings.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/json_expectation.h>
#include <fuzz/log_to_nowhere.h>
#include <fuzz/scratch_folder.h>
#include <tarnjson/json_limits.h>
#include <tarnwick/shell/settings.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::require;
using tarnwick::shell::Record;
using tarnwick::shell::Settings;

constexpr const char* MUSIC = "music/bg_music.ogg";

void check_whole(const Settings& s, bool debug) {
  require(s.avatar_files.size() == 4, "four avatars");
  require(!s.avatar_files[0].empty() && (debug || s.avatar_files[0].rfind("http", 0) != 0),
          "the own avatar is a picture the program shows");
  const auto stored = s.params.record().find("avatar_files");
  require(s.avatar_files == tarnwick::shell::avatar_files_default() ||
              (stored != s.params.record().end() && *stored == Record(s.avatar_files)),
          "the avatars are the record's, or the defaults");
  require(s.preferred_language == tarnwick::shell::preferred_language_for(s.language),
          "the server's language code matches the language");
  const auto colours = tarnwick::shell::theme_colours(s.background_theme);
  require(s.background_color == colours.window_bg && s.button_color == colours.button_bg &&
              s.window_text_color == colours.window_text_color &&
              s.bn_text_color == colours.bn_text_color,
          "the colours are the theme's");
}

// The record without the avatar list, which the load may mend.
Record without_avatars(Record r) {
  r.erase("avatar_files");
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const bool debug = input.byte() & 1;
  const std::string bytes(input.rest());

  const tarnwick_storage::Storage storage(folder.path());
  const std::string name = "params.json";
  folder.reset(name, bytes);

  const Settings s = tarnwick::shell::load_settings(storage, debug, MUSIC);
  check_whole(s, debug);
  const auto expected = fuzz::expected_ordered_json(bytes, tarnjson::SETTINGS_FILE);
  if (expected && expected->is_object()) {
    require(folder.contents() == fuzz::FolderContents{{name, bytes}}, "a settings file used stays");
    require(without_avatars(s.params.record()) == without_avatars(*expected),
            "the settings are the file's");
  } else {
    const auto defaults = tarnwick::shell::params_default(MUSIC);
    require(s.params == defaults, "a refused file gives the defaults");
    require(folder.contents().at(name + ".corrupt") == bytes, "a refused file is kept aside");
    require(storage.load_params() == defaults, "the defaults are stored");
  }
  const Settings again = tarnwick::shell::load_settings(storage, debug, MUSIC);
  require(again.params == s.params && again.avatar_files == s.avatar_files &&
              again.language == s.language && again.background_theme == s.background_theme &&
              again.music_file == s.music_file && again.music_on == s.music_on &&
              again.sound_effect_on == s.sound_effect_on &&
              again.IS_FIRST_TIME_RUN == s.IS_FIRST_TIME_RUN,
          "a second load gives the same settings");
  return 0;
}
