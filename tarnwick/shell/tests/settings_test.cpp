/*
 * Runs load_settings against a Storage rooted in a fresh temporary directory and compares both the
 * returned settings and what is left on disk. A missing, corrupt or too deeply nested file ends in
 * stored defaults. A readable file stays as it was, and values that do not fit are replaced only
 * in the result. The last test checks that default records share no state with each other.
 */
#include <tarnwick/shell/settings.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::shell::Record;
using testsupport::read_text;
using testsupport::TempDir;

constexpr const char* kMusic = "/assets/bgmusic/bg_music.ogg";

TEST(LoadSettings, NoFileStoresTheDefaultsOnce) {
  TempDir dir;
  tarnwick_storage::Storage storage(dir.path());
  testsupport::LogCapture cap;
  const auto s = tarnwick::shell::load_settings(storage, false, kMusic);
  EXPECT_EQ(s.params, tarnwick::shell::params_default(kMusic));
  // Reading back through the storage shows that the defaults were saved as well as returned.
  EXPECT_EQ(storage.load_params(), s.params.record());
  EXPECT_TRUE(cap.contains("No saved params found. Using default params."));
  EXPECT_EQ(s.language, "ENG");
  EXPECT_EQ(s.preferred_language, "en");
  EXPECT_TRUE(s.IS_FIRST_TIME_RUN);
  EXPECT_EQ(s.music_file, kMusic);
  // This is the button colour of the "Afternoon" theme. The extra parentheses keep the commas
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ(s.button_color, (tarnwick::shell::Rgba{0.45, 0.35, 0.25, 1}));
}

TEST(LoadSettings, StoredValuesAndTheirFixUps) {
  // `file` is saved before the load and `debug` is handed to load_settings; the remaining fields
  // are what the load must give.
  struct Case {
    const char* name;
    Record file;
    bool debug;
    std::string language, preferred, theme, own_avatar;
    bool first_run;
    tarnwick::shell::Rgba background;
  };
  const tarnwick::shell::Rgba afternoon{0.55, 0.5, 0.45, 1};
  // Each row stores only the keys it is about, so the other expectations are the defaults. "Dusk"
  // keeps its name but gets the "Afternoon" background. A web address as own avatar is replaced by
  // "avatar_47.png" unless `debug` is true, and a list of another shape is not used even though
  // its first entry is a plain file name.
  const std::vector<Case> cases = {
      {"language only",
       {{"language", "CHN"}},
       false,
       "CHN",
       "zh-hans",
       "Afternoon",
       "avatar_47.png",
       true,
       afternoon},
      {"unknown theme",
       {{"background_theme", "Dusk"}, {"first_time_run", false}},
       false,
       "ENG",
       "en",
       "Dusk",
       "avatar_47.png",
       false,
       afternoon},
      {"night theme",
       {{"background_theme", "Night"}},
       false,
       "ENG",
       "en",
       "Night",
       "avatar_47.png",
       true,
       {0.4, 0.4, 0.4, 1}},
      {"empty own avatar",
       {{"avatar_files", {"", "b", "c", "d"}}},
       false,
       "ENG",
       "en",
       "Afternoon",
       "avatar_47.png",
       true,
       afternoon},
      {"web avatar",
       {{"avatar_files", {"https://x/a.png", "b", "c", "d"}}},
       false,
       "ENG",
       "en",
       "Afternoon",
       "avatar_47.png",
       true,
       afternoon},
      {"web avatar in DEBUG",
       {{"avatar_files", {"https://x/a.png", "b", "c", "d"}}},
       true,
       "ENG",
       "en",
       "Afternoon",
       "https://x/a.png",
       true,
       afternoon},
      {"avatar list of another shape",
       {{"avatar_files", {"x.png", 3}}},
       false,
       "ENG",
       "en",
       "Afternoon",
       "avatar_47.png",
       true,
       afternoon},
      {"wrong types",
       {{"language", 7}, {"first_time_run", "no"}, {"music_on", "yes"}},
       false,
       "ENG",
       "en",
       "Afternoon",
       "avatar_47.png",
       true,
       afternoon},
  };
  for (const auto& c : cases) {
    TempDir dir;
    tarnwick_storage::Storage storage(dir.path());
    storage.save_params(c.file);
    // Taken after the save and before the load, so the later comparison catches a rewrite that
    // changes nothing but formatting.
    const auto before = read_text(storage.params_path());
    const auto s = tarnwick::shell::load_settings(storage, c.debug, kMusic);
    EXPECT_EQ(s.language, c.language) << c.name;
    EXPECT_EQ(s.preferred_language, c.preferred) << c.name;
    EXPECT_EQ(s.background_theme, c.theme) << c.name;
    EXPECT_EQ(s.avatar_files.at(0), c.own_avatar) << c.name;
    EXPECT_EQ(s.IS_FIRST_TIME_RUN, c.first_run) << c.name;
    EXPECT_EQ(s.background_color, c.background) << c.name;
    // Expected in each row, including the one that stores the string "yes": a value of the wrong
    // type must not count as true.
    EXPECT_FALSE(s.music_on) << c.name;
    // Loading never rewrites the file; a fix-up reaches `params` only.
    EXPECT_EQ(read_text(storage.params_path()), before) << c.name;
    // Holds for the "empty own avatar" and "web avatar" rows, where the replacement must also show
    // in the record. `contains` comes first because a const JSON object must not be indexed by a
    // key it lacks.
    if (c.file.contains("avatar_files") && c.own_avatar == "avatar_47.png" &&
        c.file["avatar_files"].size() == 4) {
      EXPECT_EQ(s.params.record().at("avatar_files")[0], "avatar_47.png") << c.name;
    }
  }
}

TEST(LoadSettings, ACorruptFileCountsAsNone) {
  TempDir dir;
  tarnwick_storage::Storage storage(dir.path());
  // The closing brace is missing, so the language is legible but the text does not parse; "CHN"
  // must not reach the settings.
  dir.write("params.json", "{\"language\": \"CHN\"");
  const auto s = tarnwick::shell::load_settings(storage, false, kMusic);
  EXPECT_EQ(s.language, "ENG");
  EXPECT_EQ(storage.load_params(), tarnwick::shell::params_default(kMusic));
  // The unreadable text is kept beside the new defaults, byte for byte, under the ".corrupt" name.
  EXPECT_EQ(read_text(storage.params_path() + ".corrupt"), "{\"language\": \"CHN\"");
}

TEST(LoadSettings, AFileNestedPastTheLimitCountsAsNone) {
  TempDir dir;
  tarnwick_storage::Storage storage(dir.path());
  // The brackets balance, so the text is well-formed JSON and only its depth of 100000 can be the
  // reason to reject it.
  const std::string deep = R"({"language": "CHN", "nickname": )" + std::string(100000, '[') +
                           std::string(100000, ']') + "}";
  dir.write("params.json", deep);
  const auto s = tarnwick::shell::load_settings(storage, false, kMusic);
  EXPECT_EQ(s.language, "ENG");
  EXPECT_EQ(storage.load_params(), tarnwick::shell::params_default(kMusic));
  EXPECT_EQ(read_text(storage.params_path() + ".corrupt"), deep);
}

TEST(ParamsDefault, EachCallIsANewRecord) {
  auto live = tarnwick::shell::params_default(kMusic);
  // Changes one record in place; a shared array would carry the new name into the next record or
  // into avatar_files_default.
  live["avatar_files"][0] = "changed.png";
  EXPECT_EQ(tarnwick::shell::params_default(kMusic)["avatar_files"][0], "avatar_47.png");
  EXPECT_EQ(tarnwick::shell::avatar_files_default()[0], "avatar_47.png");
}

}  // namespace
