// Every reader of the API client against the answers a hostile server can send: nested past the
// limit, wide, and larger than an answer may be. A refused answer is logged, gives the call's
// failure result and changes nothing the client holds.
#include <services/backendlink/tests/api_fixture.h>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace backendlink::testing {
namespace {

using testsupport::JsonShape;

struct Reader {
  const char* name;
  std::string method;
  std::string path;    // as the server sees it
  std::string called;  // as the refusal line names it
  std::string answer;  // a good answer
  std::function<bool(Backendlink&)> took_answer;
};

std::vector<Reader> readers() {
  return {
      {"login", "POST", "/api/login/", "POST /login/",
       R"({"access_token": "new-access", "refresh_token": "new-refresh"})",
       [](Backendlink& a) {
         return a.login("ann@example.com", "correct horse").status_code == 200 &&
                a.token_manager().access_token() == "new-access";
       }},
      {"game parameters", "GET", "/api/gameparams/", "GET /gameparams/",
       R"({"payload": {"game": {"max_rooms": 5}}})",
       [](Backendlink& a) {
         const auto p = a.get_game_params();
         return p && (*p)["game"]["max_rooms"] == 5;
       }},
      {"profile", "GET", "/api/dataprofile/", "GET /dataprofile/",
       R"({"user": {"nickname": "Bo"}})",
       [](Backendlink& a) {
         const auto p = a.get_data_profile();
         return p && (*p)["nickname"] == "Bo";
       }},
      {"saved game", "GET", "/api/profile/gamestate/", "GET /profile/gamestate/",
       R"({"user": {"game_state_id": "g1"}})",
       [](Backendlink& a) {
         const auto p = a.get_game_state();
         return p && (*p)["game_state_id"] == "g1";
       }},
      {"profile update", "PATCH", "/api/profile/update/", "PATCH /profile/update/",
       R"({"profile": {"nickname": "Bo"}})",
       [](Backendlink& a) {
         ProfileSettings s;
         s.nickname = "Bo";
         return a.update_profile_settings(s).has_value() && a.profile().has_value();
       }},
      {"table", "POST", "/api/table/join/5/", "POST /table/join/5/",
       R"({"ok": true, "seat_no": 2})",
       [](Backendlink& a) { return a.join_game_table(5)["ok"] == true; }},
      {"leaderboard", "GET", "/api/leaderboard/", "GET /leaderboard/?num_to_show=20",
       R"({"ok": true, "results": []})",
       [](Backendlink& a) { return a.get_leaderboard()["ok"] == true; }},
  };
}

TEST_F(ApiFixture, EveryReaderRefusesDeepAndHugeAnswersAndTakesWideOnes) {
  for (const Reader& r : readers()) {
    for (const JsonShape shape : {JsonShape::deep, JsonShape::wide, JsonShape::huge}) {
      const std::string what = std::string(r.name) + ", " + shape_name(shape);
      auto fresh = client();
      tokens.set("", "");
      script_shaped(r.method, r.path, r.answer, shape);
      log.clear();
      const bool took = r.took_answer(*fresh);
      if (shape == JsonShape::wide) {
        EXPECT_TRUE(took) << what;
        continue;
      }
      EXPECT_FALSE(took) << what;
      const std::string reason =
          shape == JsonShape::deep ? "nested deeper than 32 levels" : "larger than 2097152 bytes";
      EXPECT_TRUE(log.contains("Refused the answer to " + r.called + ": " + reason)) << what;
      // Nothing the client holds changed.
      EXPECT_EQ(tokens.access_token(), "") << what;
      EXPECT_FALSE(fresh->profile()) << what;
    }
  }
}

}  // namespace
}  // namespace backendlink::testing
