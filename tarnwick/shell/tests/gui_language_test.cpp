/*
 * Exercises switching the interface language and passing the preferred code on to an update
 * callback, with a temporary asset folder, a fresh AppState and a scripted HTTP sender for each
 * test. SetUp points both language files at that folder, so a test can damage one there and see
 * what a switch leaves behind. Results are read from the settings, the texts and the sender's
 * request log.
 */
#include <tarnwick/shell/gui_language.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::shell::AppState;
using tarnwick::shell::testing::ScriptedSend;

class GuiLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarnwick::shell::testing::write_assets(assets.path());
    state.facts.language_file_chn = (assets / "locales/language_chn.json").string();
    state.facts.language_file_eng = (assets / "locales/language_eng.json").string();
    state.facts.endpoints.SITE_BASE_URL = "https://s.example";
    state.send = server.sender();
  }
  testsupport::TempDir assets;
  AppState state;
  ScriptedSend server;
};

TEST_F(GuiLanguageTest, ChoosesTheFileAndTheCodes) {
  // A code without a language file falls back to English: "FRA" must store "ENG" and "en", not the
  // code that was asked for.
  for (const auto& [to, language, preferred, title] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"CHN", "CHN", "zh-hans", "chn:window_title"},
           {"ENG", "ENG", "en", "eng:window_title"},
           {"FRA", "ENG", "en", "eng:window_title"}}) {
    tarnwick::shell::set_gui_language(state, to, true);
    EXPECT_EQ(state.settings.get().language, language);
    EXPECT_EQ(state.settings.get().preferred_language, preferred);
    EXPECT_EQ(state.texts.get().get_text("window_title"), title);
  }
}

TEST_F(GuiLanguageTest, ABrokenFileLeavesCodesAndTextsAsTheyWere) {
  tarnwick::shell::set_gui_language(state, "ENG", true);
  // A lone brace is unfinished JSON. The switch has to read the file before it stores any code, or
  // the settings would say "CHN" while the texts stayed English.
  assets.write("locales/language_chn.json", "{");
  EXPECT_THROW(tarnwick::shell::set_gui_language(state, "CHN"), tarnwick::shell::LanguageFileError);
  EXPECT_EQ(state.settings.get().language, "ENG");
  EXPECT_EQ(state.texts.get().get_text("window_title"), "eng:window_title");
}

TEST_F(GuiLanguageTest, PushesTheLanguageOnlyWhenSignedInAndOnline) {
  std::vector<std::string> sent;
  auto update = [&](const std::string& code) { sent.push_back(code); };
  tarnwick::shell::set_gui_language(state, "CHN", true);

  EXPECT_FALSE(tarnwick::shell::push_preferred_language(state, update));
  EXPECT_TRUE(server.requests().empty());  // not signed in: not even a probe

  state.session.with([](auto& s) { s.IS_LOGGED_IN = true; });
  EXPECT_FALSE(tarnwick::shell::push_preferred_language(state, update));
  // No answer is scripted for /health/ yet, so this one probe counts as offline and the callback
  // is not reached.
  EXPECT_EQ(server.paths(), std::vector<std::string>{"GET /health/"});

  server.answer("/health/", 200, R"({"status": "ok"})");
  EXPECT_TRUE(tarnwick::shell::push_preferred_language(state, update));
  // One entry after three calls shows that neither refused push ran the callback.
  EXPECT_EQ(sent, std::vector<std::string>{"zh-hans"});
}

}  // namespace
