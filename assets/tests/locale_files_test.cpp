/*
 * Checks the shipped Chinese and English language files and the generator code that validates,
 * pairs and copies them. The first tests work on parsed JSON: the shipped pair must yield no
 * problems, and pairs spoiled in memory must yield a problem naming the fault. The translation
 * record built from a pair must lead from either language to the other. The folder tests go
 * through real files in a temporary folder, from reading and its error messages to the written
 * output.
 */
#include <assets/generator/locale_files.h>

#include <assets/language_keys.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Parses the file afresh on each call, so a test may change its copy freely. A file that cannot be
// opened makes the parse throw, which fails the test.
json load(const char* name) {
  std::ifstream in(fs::path(TARNWICK_LOCALES_DIR) / name);
  return json::parse(in);
}

// Looks for a fragment, not a whole message, so the wording around a key may change without
// breaking the tests.
bool mentions(const std::vector<std::string>& problems, const std::string& word) {
  for (const std::string& problem : problems) {
    if (problem.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST(LocaleFilesTest, ShippedFilesPass) {
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the problems themselves.
  EXPECT_EQ(assetgen::language_problems(load("language_chn.json"), load("language_eng.json")),
            std::vector<std::string>{});
}

TEST(LocaleFilesTest, ShippedFilesHoldExactlyTheKeysTheShellReadsEachTranslated) {
  const json chn = load("language_chn.json");
  const json eng = load("language_eng.json");
  // The sizes are added, so a key must stand in just one of the two lists; one listed twice would
  // make the sum too large.
  EXPECT_EQ(chn.size(), assets::LANGUAGE_KEYS.size() + assets::INITIAL_LANGUAGE_KEYS.size());
  // Whole values are compared: a list or record counts as translated once any part of it differs.
  for (const auto& [key, value] : chn.items()) {
    EXPECT_NE(value, eng.at(key)) << key << " reads the same in both languages";
  }
}

TEST(LocaleFilesTest, EachFaultIsNamed) {
  // Each case damages one of the two files and gives a text that at least one reported problem
  // must contain; further problems may be reported beside it.
  const struct {
    const char* name;
    std::function<void(json& chn, json& eng)> spoil;
    const char* expected;
  } cases[] = {
      {"a key read at every switch is missing",
       [](json& c, json&) { c.erase("leave_button_text"); }, "missing key leave_button_text"},
      {"a key read at start-up is missing", [](json&, json& e) { e.erase("play_button_text"); },
       "missing key play_button_text"},
      {"an empty text", [](json& c, json&) { c["baguo_message"] = ""; }, "baguo_message"},
      {"a number for a text", [](json&, json& e) { e["window_title"] = 7; }, "window_title"},
      {"a key in one file only", [](json& c, json&) { c["extra_text"] = "多余"; }, "extra_text"},
      {"a title list that is short", [](json&, json& e) { e["player_level_titles"].erase(0); },
       "player_level_titles"},
      {"an empty title", [](json& c, json&) { c["player_level_titles"][3] = ""; },
       "player_level_titles"},
      {"a joker without a name", [](json& c, json&) { c["suit_names"].erase("RJ"); }, "RJ"},
      {"suit names that are not a record", [](json&, json& e) { e["suit_names"] = "Spades"; },
       "suit_names"},
      {"a file that is not a record", [](json& c, json&) { c = json::array(); }, "one JSON record"},
  };
  for (const auto& c : cases) {
    // Both files are loaded again for each case, so one case's damage does not reach the next.
    json chn = load("language_chn.json");
    json eng = load("language_eng.json");
    c.spoil(chn, eng);
    const auto problems = assetgen::language_problems(chn, eng);
    EXPECT_TRUE(mentions(problems, c.expected)) << c.name;
  }
}

TEST(LocaleFilesTest, TranslationRecordRunsBothWays) {
  const json chn = load("language_chn.json");
  const json eng = load("language_eng.json");
  const auto record = assetgen::translation_record(chn, eng);
  // Both directions share one flat record, keyed by the caption text itself: "Play" leads to "出牌"
  // and "出牌" to "Play".
  for (std::string_view key : assets::TRANSLATED_CAPTION_KEYS) {
    const std::string chinese = chn.at(std::string(key));
    const std::string english = eng.at(std::string(key));
    EXPECT_EQ(record.at(chinese), english) << key;
    EXPECT_EQ(record.at(english), chinese) << key;
  }
}

TEST(LocaleFilesTest, ACaptionWithTwoTranslationsIsRefused) {
  json chn = load("language_chn.json");
  const json eng = load("language_eng.json");
  chn["save_button_text"] = chn["load_button_text"];  // "加载" would mean both Save and Load
  // A record keyed by caption text has room for one translation per text, so the clash must raise
  // an error rather than let one caption overwrite the other.
  EXPECT_THROW(assetgen::translation_record(chn, eng), std::runtime_error);
}

// Starts each test with only the Chinese file in a temporary folder; the test itself decides what
// the English file holds, or that there is none.
class LocaleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(TARNWICK_LOCALES_DIR) / "language_chn.json",
                  folder_ / "language_chn.json");
  }
  void write_english(const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // anything reads it.
    std::ofstream(folder_ / "language_eng.json") << text;
  }

  // Returns an empty string when reading succeeds, in which the callers' searches find nothing, so
  // an error that fails to appear fails the test.
  std::string read_error() {
    try {
      assetgen::read_locale_files(folder_);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return {};
  }

  testsupport::TempDir temp_;
  // Refers into temp_, which must therefore stay declared before it.
  const fs::path& folder_ = temp_.path();
};

TEST_F(LocaleFolderTest, MissingFileIsNamed) {
  EXPECT_NE(read_error().find("language_eng.json"), std::string::npos);
}

TEST_F(LocaleFolderTest, BrokenJsonIsNamed) {
  write_english("{\"window_title\": \"Tarnwick\",");
  const std::string error = read_error();
  EXPECT_NE(error.find("language_eng.json is not valid JSON"), std::string::npos) << error;
}

TEST_F(LocaleFolderTest, FilesAreCopiedExactlyAndTheRecordWritten) {
  const std::string english =
      testsupport::read_text(fs::path(TARNWICK_LOCALES_DIR) / "language_eng.json");
  write_english(english);
  const auto files = assetgen::read_locale_files(folder_);
  // The text is kept as read, not rebuilt from parsed JSON, so spacing and key order survive the
  // copy.
  EXPECT_EQ(files.eng_text, english);
  assetgen::write_locale_files(files, folder_ / "out");
  EXPECT_EQ(testsupport::read_text(folder_ / "out/locales/language_eng.json"), english);
  std::ifstream record(folder_ / "out/locales/language.json");
  EXPECT_EQ(json::parse(record).at("Play"), "出牌");
}

}  // namespace
