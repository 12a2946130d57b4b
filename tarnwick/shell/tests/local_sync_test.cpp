/*
 * Checks how JSON from the server ends up in the shared AppState: a profile in the settings and in
 * storage, fetched values in the game parameters and the player records, and the start checks in
 * the version message. Each test builds its own AppState, calls the operations on it and reads the
 * result back from the state. Callbacks and a scripted sender take the server's place.
 */
#include <tarnwick/shell/local_sync.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::shell::AppState;

TEST(UpdateLocalParams, AppliesTheProfileSendsAvatarsAndStores) {
  testsupport::TempDir dir;
  AppState state;
  state.storage = std::make_unique<tarnwick_storage::Storage>(dir.path());
  state.settings.with([](tarnwick::shell::Settings& s) {
    s.params = tarnwick::shell::params_default("/m.ogg");
    s.language = "ENG";
    s.preferred_language = "en";
    s.avatar_files = tarnwick::shell::avatar_files_default();
  });
  // The callback records what would be sent: "/tmp/avatar_9.png" is cut to "avatar_9.png", and
  // that name reaches the settings, the stored record and the callback alike.
  std::vector<std::string> sent;
  tarnwick::shell::update_local_params(
      state, {{"language", "zh-hans"}, {"avatar", "/tmp/avatar_9.png"}, {"nickname", "Mei"}},
      [&](const std::string& a) { sent.push_back(a); });
  const auto s = state.settings.get();
  // The interface's language stays one: the profile's does not replace it.
  EXPECT_EQ(s.language, "ENG");
  EXPECT_EQ(s.preferred_language, "en");
  EXPECT_EQ(s.params.record().at("language"), "ENG");
  EXPECT_EQ(s.avatar_files[0], "avatar_9.png");
  EXPECT_EQ(sent, std::vector<std::string>{"avatar_9.png"});
  EXPECT_EQ(state.storage->load_params(), s.params.record());
  EXPECT_EQ(s.params.record().at("nickname"), "Mei");

  // A missing profile changes and stores nothing.
  std::filesystem::remove(state.storage->params_path());
  // The file from the first call has just been removed, so finding none afterwards shows that the
  // null profile stored nothing. The callback is null too, so the call relies on nothing being
  // sent.
  tarnwick::shell::update_local_params(state, nlohmann::json(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(state.storage->params_path()));
}

TEST(SetGameParameters, FetchResultDecides) {
  AppState state;
  state.game.with([](tarnwick::shell::GameParams& g) { g.tunables.num_tricks_chosen = 3; });
  // A fetch without a result leaves the 3 set above in place.
  tarnwick::shell::set_game_parameters(state, [] { return std::nullopt; });
  EXPECT_EQ(state.game.get().tunables.num_tricks_chosen, 3);
  tarnwick::shell::set_game_parameters(state, [] {
    return std::optional<nlohmann::json>(
        nlohmann::json::parse(R"({"game": {"num_tricks_to_show_premium": 8}})"));
  });
  // The one fetched number lands in two fields: it sets NUM_TRICKS_TO_SHOW and also replaces the
  // earlier choice of 3.
  EXPECT_EQ(state.game.get().tunables.NUM_TRICKS_TO_SHOW, 8);
  EXPECT_EQ(state.game.get().tunables.num_tricks_chosen, 8);
}

TEST(UpdateLocalRecords, ReplacesOrKeeps) {
  AppState state;
  tarnwick::shell::update_local_records(state, {{"current_level", 4}, {"current_title_level", 2}});
  EXPECT_EQ(state.player_records.get().current_level, 4);
  EXPECT_EQ(state.player_records.get().current_title_level, 2);
  // An empty object is not a reset: level 4 stays and does not fall back to 1.
  tarnwick::shell::update_local_records(state, nlohmann::json::object());
  EXPECT_EQ(state.player_records.get().current_level, 4);
}

TEST(ApplyStartChecks, ANoticeReplacesTheOfflineText) {
  AppState state;
  tarnwick::shell::testing::ScriptedSend server;
  server.answer("/health/", 200, R"({"status": "ok"})");
  // The trailing newline must not count as a difference, or "1.0\n" would be announced as a new
  // version over 1.0.
  server.answer("/version/", 200, "1.0\n");
  server.answer("/api/ping/", 200);
  state.send = server.sender();
  state.facts.endpoints = {"https://s.example", "https://s.example/api",
                           "https://s.example/version/"};
  state.messages.with([](auto& m) { m.app_version_msg = "Cannot connect to server."; });
  tarnwick::shell::apply_start_checks(state);
  EXPECT_EQ(state.messages.get().app_version_msg, "Cannot connect to server.");  // up to date
  server.answer("/version/", 200, "1.1");
  tarnwick::shell::apply_start_checks(state);
  EXPECT_EQ(state.messages.get().app_version_msg,
            "Current version 1.0. A new version 1.1 is available, download at the website.");
}

}  // namespace
