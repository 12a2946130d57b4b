/*
 * Drives the profile, game state, progress and feedback calls of the client against a scripted
 * server, and compares the request text, the returned values and the log lines with what is
 * expected. The fixture holds what the tests share: the server that keeps the requests it got, the
 * client, and the captured log. A scripted reply is set before the call that is to receive it.
 * Loops that look for a lone request or an exact log clear the earlier entries first, or one case
 * would be judged by the traces of the one before.
 */
#include <services/backendlink/tests/api_fixture.h>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

namespace backendlink::testing {
namespace {

using ::testing::ElementsAre;

// A field that is not set stays out of the body. A number that is set is sent even when it is 0,
// while an empty text counts as not set: consecutive_login_days = 0 gives
// {"consecutive_login_days":0}, but nickname = "" gives {}.
TEST_F(ApiFixture, UpdatesSendOnlyTheFieldsThatCount) {
  struct Case {
    std::function<void()> call;
    std::string path;
    std::string body;
  };
  // The bodies are written as text, so the order of the members is checked along with their
  // values.
  const Case cases[] = {
      {[&] { api->update_profile_settings({.consecutive_login_days = 0}); }, "/api/profile/update/",
       R"({"consecutive_login_days":0})"},
      {[&] { api->update_profile_settings({.nickname = ""}); }, "/api/profile/update/", "{}"},
      {[&] {
         api->update_profile_settings({.language = "en",
                                       .avatar = "a.png",
                                       .nickname = "N",
                                       .last_login_date = "2026-12-26",
                                       .consecutive_login_days = 3});
       },
       "/api/profile/update/",
       R"({"language":"en","avatar":"a.png","nickname":"N","last_login_date":"2026-12-26","consecutive_login_days":3})"},
      {[&] { api->update_game_state({.load_count = 3}); }, "/api/profile/gamestate/",
       R"({"game_state_load_count":3})"},
      {[&] {
         // The two rules meet in one call: the empty id is dropped and both zeros are kept.
         api->update_game_state(
             {.game_state_id = "", .load_count = 0, .game_state_total_score = 0});
       },
       "/api/profile/gamestate/", R"({"game_state_load_count":0,"game_state_total_score":0})"},
      {[&] { api->update_game_progress(std::nullopt, true); }, "/api/profile/progress/",
       R"({"bonus_exp":true})"},
      {[&] { api->update_game_progress(Json::object()); }, "/api/profile/progress/", "{}"},
  };
  // An update with nothing left to send still makes its request, with {} as the body, so each case
  // expects one PATCH.
  for (const Case& c : cases) {
    server.clear_requests();
    c.call();
    EXPECT_EQ(only_request(c.path).body, c.body);
    EXPECT_EQ(only_request(c.path).method, "PATCH");
  }

  // The zero scores must survive the round trip, so the records hold two of them beside a value
  // that is not zero.
  const Json records = {{"table_score", 0}, {"bottom_score", 0}, {"last_trick_length", 1}};
  const auto profile = api->update_game_progress(records);
  ASSERT_TRUE(profile);
  EXPECT_EQ((*profile)["last_trick_length"], 1);
  // The record handed back is also the one the client keeps, so later readers of dataprofile() see
  // the same values.
  EXPECT_EQ(api->dataprofile(), profile);
  // The caller's object must come through the call unchanged, and no flag may be added to the body
  // when none was given. The body is parsed before it is compared, so the order of its members
  // does not matter here.
  EXPECT_FALSE(records.contains("bonus_exp"));
  EXPECT_EQ(Json(server.requests().back().json()), records);
}

// A settings file may hold a local path as the own avatar: only its file name is sent.
TEST_F(ApiFixture, TheOwnAvatarIsSentAsAFileNameOrAWebAddressOnly) {
  struct Case {
    const char* avatar;
    const char* sent;  // nullptr: no avatar in the body
  };
  // A web address goes out whole, whatever the letter case of its scheme. Anything else is cut
  // after its last separator, slash or backslash, and this includes file: addresses. A trailing
  // slash, ".." and a bare drive leave no usable file name, so the field is dropped.
  const Case cases[] = {
      {"avatar_3.png", "avatar_3.png"},
      {"https://cdn.example.com/a/b.png", "https://cdn.example.com/a/b.png"},
      {"HTTP://cdn.example.com/b.png", "HTTP://cdn.example.com/b.png"},
      {"/home/mei/.ssh/id_rsa", "id_rsa"},
      {"C:\\Users\\mei\\me.png", "me.png"},
      {"../../etc/passwd", "passwd"},
      {"file:///etc/passwd", "passwd"},
      {"/home/mei/", nullptr},
      {"..", nullptr},
      {"C:", nullptr},
  };
  for (const Case& c : cases) {
    server.clear_requests();
    // Dropping the avatar does not cancel the update: the request is still expected, so the body
    // can be read in both kinds of case.
    api->update_profile_settings({.avatar = c.avatar});
    const Json body = only_request("/api/profile/update/").json();
    if (c.sent) {
      // The whole body is compared, which also shows that no other field slipped in. The avatar is
      // printed on failure to tell the cases apart.
      EXPECT_EQ(body, Json({{"avatar", c.sent}})) << c.avatar;
    } else {
      EXPECT_EQ(body, Json::object()) << c.avatar;
    }
  }
}

// With neither records nor a flag the call stops before the network: no value, no request, one
// warning. An empty object passed on purpose is different and is sent as {}, as the first test
// shows.
TEST_F(ApiFixture, ProgressWithNothingToSendSendsNothing) {
  EXPECT_FALSE(api->update_game_progress());
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_THAT(log.lines(),
              ElementsAre("WARNING update_game_progress called with no data to update"));
}

TEST_F(ApiFixture, ReadsGiveTheUserRecordOrNothing) {
  // Nothing is scripted yet, so this reads the record the test server gives by itself.
  EXPECT_EQ((*api->get_data_profile())["nickname"], "Ann");
  struct Case {
    ScriptedReply reply;
    std::optional<Json> result;
    std::string log_line;
  };
  // Only status 200 counts as a success. A 200 without a "user" member gives an empty record
  // rather than no value, while a 201 fails even though it carries a user. A 200 that is not JSON
  // fails too, but is logged as an exception and not as a failed load.
  const Case cases[] = {
      {ScriptedReply::json(200, {{"x", 1}}), Json::object(), ""},
      {ScriptedReply::json(500, {{"detail", "db"}}), std::nullopt,
       "ERROR Failed to load profile: {'detail': 'db'}"},
      {ScriptedReply::json(201, {{"user", {{"a", 1}}}}), std::nullopt,
       "ERROR Failed to load profile: {'user': {'a': 1}}"},
      {ScriptedReply::html(200), std::nullopt,
       "ERROR Exception during get_profile: the answer is not a JSON object"},
  };
  for (const Case& c : cases) {
    log.clear();
    server.script_once("GET", "/api/dataprofile/", c.reply);
    EXPECT_EQ(api->get_data_profile(), c.result) << c.log_line;
    // The successful case has no expected line, so nothing is claimed about the log there.
    if (!c.log_line.empty()) {
      EXPECT_THAT(log.lines(), ElementsAre(c.log_line));
    }
  }
  // The earlier lines are dropped so that the match below can come only from the offline client.
  log.clear();
  EXPECT_FALSE(offline_client()->get_game_state());
  EXPECT_TRUE(log.contains("Failed to load game state: {'error': 'Connection not available. '}"));
}

// A failed update must give no value and leave the stored profile alone, or one bad answer would
// wipe or replace what the rest of the program reads.
TEST_F(ApiFixture, AFailedUpdateKeepsTheLastProfile) {
  const auto first = api->update_profile_settings({.nickname = "Neo"});
  ASSERT_TRUE(first);
  EXPECT_EQ(api->profile(), first);
  // One reply has the right shape with the wrong status, the other the right status with a body
  // that is not JSON. Both update calls are tried with each, and the kept profile is compared
  // after every round.
  for (const ScriptedReply& reply :
       {ScriptedReply::json(201, {{"profile", {{"nickname", "X"}}}}), ScriptedReply::html(200)}) {
    server.script_once("PATCH", "/api/profile/update/", reply);
    EXPECT_FALSE(api->update_profile_settings({.nickname = "X"}));
    server.script_once("PATCH", "/api/profile/gamestate/", reply);
    EXPECT_FALSE(api->update_game_state({.load_count = 1}));
    EXPECT_EQ(api->profile(), first);
  }
  EXPECT_TRUE(log.contains("Failed to update profile settings: {'profile': {'nickname': 'X'}}"));
  EXPECT_TRUE(log.contains("Failed to update game state: "));
}

// The score is looked up under the singular name first and under the plural one only when that is
// absent: a record with 1 and 7 gives 1. With neither there is no value, which differs from a
// score of 0.
TEST_F(ApiFixture, TheSavedTotalScoreIsReadSingularThenPlural) {
  // The value is saved through the client first, so the read below also shows that the field name
  // written is one that the lookup finds.
  api->update_game_state({.game_state_id = "g1", .game_state_total_score = 42});
  const auto saved = api->get_game_state();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["game_state_id"], "g1");
  EXPECT_EQ(saved_total_score(*saved), Json(42));
  EXPECT_EQ(saved_total_score({{"game_state_total_scores", 7}}), Json(7));
  EXPECT_EQ(saved_total_score({{"game_state_total_score", 1}, {"game_state_total_scores", 7}}),
            Json(1));
  EXPECT_FALSE(saved_total_score(Json::object()));
}

// The "ok" member decides and the status does not: a 500 with ok true is a success. The number 1
// counts as true. A body that is not JSON and an unreachable server both give the failure text in
// the language of the client.
TEST_F(ApiFixture, FeedbackIsJudgedByTheAnswersOk) {
  struct Case {
    std::string language;                // of the client
    std::optional<ScriptedReply> reply;  // none: unreachable
    MessageRecord result;
  };
  const Case cases[] = {
      {"en", ScriptedReply::json(500, {{"ok", true}}), {"Thank you for your feedback! ", ""}},
      {"en", ScriptedReply::json(200, {{"ok", 1}}), {"Thank you for your feedback! ", ""}},
      {"zh-hans", ScriptedReply::json(200, {{"ok", true}}), {"感谢您的反馈!", ""}},
      {"en", ScriptedReply::json(200, {{"ok", false}}), {"", "Feedback submission failed. "}},
      {"zh-hans", ScriptedReply::html(200), {"", "反馈提交失败"}},
      {"en", std::nullopt, {"", "Feedback submission failed. "}},
  };
  for (const Case& c : cases) {
    if (c.reply) server.script_once("POST", "/api/feedback/", *c.reply);
    auto client_ = c.reply ? client(c.language) : offline_client(c.language);
    // One of the two texts is filled and the other stays empty, so both are compared in every
    // case.
    const MessageRecord r = client_->send_feedback("", "Bug", "It broke", "1.0", "linux");
    EXPECT_EQ(r.message, c.result.message);
    EXPECT_EQ(r.error, c.result.error);
  }
  // The last request to arrive came from a zh-hans client, since the offline case after it reaches
  // no server. Its body still says "en", so the language of the client sets the reply texts and
  // not this field.
  EXPECT_EQ(
      server.requests_to("/api/feedback/").back().body,
      R"({"language":"en","subject":"Bug","message":"It broke","app_ver":"1.0","platform":"linux"})");
}

}  // namespace
}  // namespace backendlink::testing
