/*
 * Checks how language files are read and how their texts are taken over. Reading and assigning are
 * separate steps: read_language_file refuses what is missing, broken, too deep or too large, and
 * assign_from checks that the needed keys are there before it changes any text. Its flag tells
 * start-up, which needs the full set of keys, from a later switch, which needs a smaller one.
 */
#include <assets/language_keys.h>
#include <tarnwick/shell/language_texts.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <testsupport/temp_dir.h>

#include <tarnjson/json_limits.h>
#include <testsupport/hostile_json.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::shell::LanguageFileError;
using tarnwick::shell::LanguageTexts;
using tarnwick::shell::testing::language_file;

TEST(LanguageTexts, StartUpTakesAll53KeysAndASwitchOnlyThe39) {
  LanguageTexts texts;
  texts.assign_from(language_file("chn"), true);
  texts.assign_from(language_file("eng"), false);
  EXPECT_EQ(texts.get_text("window_title"), "eng:window_title");
  EXPECT_EQ(texts.get_text("leave_button_text"), "eng:leave_button_text");
  // The English file holds this key too, but a switch passes false and leaves start-up-only keys
  // alone, so the Chinese text stays.
  EXPECT_EQ(texts.get_text("play_button_text"), "chn:play_button_text");  // start-up language
  EXPECT_EQ(texts.get_text("call_label_text"), "chn:call_label_text");
  EXPECT_EQ(assets::LANGUAGE_KEYS.size() + assets::INITIAL_LANGUAGE_KEYS.size(), 53u);
}

TEST(LanguageTexts, AFileLackingAKeyChangesNothing) {
  LanguageTexts texts;
  texts.assign_from(language_file("chn"), true);
  auto incomplete = language_file("eng");
  incomplete.erase("leave_button_text");
  incomplete["unrelated"] = "ignored";
  try {
    texts.assign_from(incomplete, false);
    FAIL() << "expected LanguageFileError";
  } catch (const LanguageFileError& e) {
    EXPECT_NE(std::string(e.what()).find("leave_button_text"), std::string::npos);
  }
  // The incomplete file does hold an English window_title. Finding the Chinese one still here
  // shows that all keys are checked before the first text is stored.
  EXPECT_EQ(texts.get_text("window_title"), "chn:window_title");
  EXPECT_FALSE(texts.has("unrelated"));
  // A start-up-only key is needed only at start-up.
  auto no_play = language_file("eng");
  no_play.erase("play_button_text");
  EXPECT_NO_THROW(texts.assign_from(no_play, false));
  // The same file fails with true, because start-up does need play_button_text.
  EXPECT_THROW(LanguageTexts().assign_from(no_play, true), LanguageFileError);
}

TEST(LanguageTexts, TitlesAreClampedAndSuitsNamed) {
  LanguageTexts texts;
  // No file has been taken yet, so there is no list to clamp into and the title must be empty.
  EXPECT_EQ(texts.level_title(0), "");
  texts.assign_from(language_file("eng"), true);
  // Levels outside the list go to its nearest end: 9 gives the same title as 2, and -3 the same as
  // 0.
  for (const auto& [level, title] : std::vector<std::pair<long long, std::string>>{
           {0, "eng:novice"}, {2, "eng:master"}, {9, "eng:master"}, {-3, "eng:novice"}})
    EXPECT_EQ(texts.level_title(level), title) << level;
  EXPECT_EQ(texts.suit_name("♠"), "eng:spades");
  // A symbol that has no suit name comes back unchanged.
  EXPECT_EQ(texts.suit_name("RJ"), "RJ");
  EXPECT_EQ(texts.get_text("player_level_titles"), "");  // not a text
}

TEST(ReadLanguageFile, MissingOrBrokenFilesThrow) {
  testsupport::TempDir dir;
  EXPECT_THROW(tarnwick::shell::read_language_file((dir / "none.json").string()),
               LanguageFileError);
  // The first text breaks off inside an object; the second is valid JSON, but an array where an
  // object is needed.
  for (const char* bad : {"{\"window_title\": ", "[1]"}) {
    const auto p = dir.write("bad.json", bad);
    EXPECT_THROW(tarnwick::shell::read_language_file(p.string()), LanguageFileError) << bad;
  }
  // A single key is enough here, since lacking keys are refused by assign_from and not by the
  // reader. The value also shows that UTF-8 text comes through intact.
  const auto good = dir.write("good.json", R"({"window_title": "岚钩"})");
  EXPECT_EQ(tarnwick::shell::read_language_file(good.string())["window_title"], "岚钩");
}

TEST(LanguageFile, DeepAndHugeFilesAreRefusedAndWideOnesRead) {
  using testsupport::JsonShape;
  testsupport::TempDir dir;
  // Starting from a complete file means that a refusal below is due to the shape it is given.
  const std::string good = language_file("eng").dump();
  for (const JsonShape shape : {JsonShape::deep, JsonShape::wide, JsonShape::huge}) {
    const auto path = dir.write(
        "language.json", testsupport::shaped(good, shape, tarnjson::LANGUAGE_FILE.max_bytes));
    if (shape == JsonShape::wide) {
      EXPECT_EQ(tarnwick::shell::read_language_file(path.string())["window_title"],
                "eng:window_title");
    } else {
      EXPECT_THROW(tarnwick::shell::read_language_file(path.string()), LanguageFileError)
          << shape_name(shape);
    }
  }
}

}  // namespace
