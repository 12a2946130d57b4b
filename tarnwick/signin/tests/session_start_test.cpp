/*
 * Runs check_user_info() against the fixture's fake server and checks what a session start leaves
 * behind: its result, the presence calls, the requests sent, and the settings, records and
 * messages in the state. A test prepares the account and the stored tokens, calls run(), then
 * reads the server's request log through small helpers. Streaks are counted against the fixture's
 * fixed date, 2024-05-20. Without a stored refresh token the start ends before any request, so
 * tests that need a session call store_tokens() first.
 */
#include <tarnwick/signin/login_streak.h>
#include <tarnwick/signin/session_start.h>
#include <tarnwick/signin/tests/signin_fixture.h>
#include <testsupport/fakeserver/fake_world.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace {

using namespace tarnwick::signin;
using tarnwick::signin::testing::SigninTest;
using ::testing::ElementsAre;
using testsupport::ScriptedReply;

// Calls check_user_info() directly instead of going through the base's Signin, but with the same
// state, presence log and date.
class SessionStartTest : public SigninTest {
 protected:
  // The worker uses the local deps by reference. That holds because get() waits for it before
  // run() returns, which also lets a test read the results straight away.
  SessionStart run() {
    SessionStartDeps deps;
    deps.presence.set_session_id = [this](const std::optional<std::string>& id) {
      presence.add("session " + id.value_or("none"));
    };
    deps.presence.start = [this] { presence.add("start"); };
    deps.today_utc = [this] { return today; };
    // The start-up worker runs it; the GUI thread may not block on the network.
    return std::async(std::launch::async, [&] { return check_user_info(state, deps); }).get();
  }
  // Merges the given keys into the account's profile. Keys not named keep what an earlier call or
  // session start left there, so a loop over cases must set each key it depends on.
  void set_profile(const nlohmann::ordered_json& changes) {
    server.with_world(
        [&](testsupport::FakeWorld& w) { w.account(user_id)->profile.update(changes); });
  }
  // The streak updates sent: "last date/count" for each profile update that carried them.
  std::vector<std::string> streak_updates() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests_to("/api/profile/update/")) {
      const auto body = r.json();
      // Avatar and language updates go to the same path, so the date key tells a streak update
      // from the others. A count of 5 on the fixture's date reads "2024-05-20/5".
      if (body.contains("last_login_date"))
        out.push_back(body["last_login_date"].get<std::string>() + "/" +
                      std::to_string(body["consecutive_login_days"].get<int>()));
    }
    return out;
  }
  std::size_t bonus_requests() const {
    std::size_t n = 0;
    // Progress uploads without the bonus_exp key count as false and are passed over.
    for (const auto& r : server.requests_to("/api/profile/progress/"))
      if (r.json().value("bonus_exp", false)) ++n;
    return n;
  }
  std::string exp_award_msg() const { return state.messages.get().exp_award_msg; }
};

TEST_F(SessionStartTest, WithoutARefreshTokenNothingHappens) {
  EXPECT_EQ(run(), SessionStart::no_refresh_token);
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_FALSE(signed_in());
  EXPECT_TRUE(presence.calls().empty());
}

TEST_F(SessionStartTest, AValidTokenStartsTheSessionAndTakesTheProfile) {
  store_tokens();
  // The profile's language differs from the interface's on purpose, so that the start has
  // something to correct on the server.
  set_profile({{"language", "zh-hans"}, {"current_level", 7}});
  EXPECT_EQ(run(), SessionStart::completed);
  EXPECT_TRUE(signed_in());
  // The presence channel learns the session id before it starts.
  EXPECT_THAT(presence.calls(), ElementsAre("session session-1", "start"));
  EXPECT_EQ(state.api_client->session_id(), "session-1");
  EXPECT_EQ(server.last_request_to("/api/session/activate/")->header("X-Device-ID"),
            "install-0001");
  const auto settings = state.settings.get();
  // The interface keeps its one language; the server is told it.
  EXPECT_EQ(settings.language, "ENG");
  EXPECT_EQ(settings.params.record().at("language"), "ENG");
  const auto updates = server.requests_to("/api/profile/update/");
  // Searched for anywhere in the list, because avatar and streak updates share the path.
  EXPECT_TRUE(std::any_of(updates.begin(), updates.end(), [](const auto& r) {
    return r.json() == nlohmann::ordered_json({{"language", "en"}});
  }));
  EXPECT_EQ(settings.params.record().at("nickname"), "Mei");
  // The merged settings must reach the disk too, not just the live state.
  EXPECT_EQ(state.storage->load_params(), settings.params.record());
  EXPECT_EQ(state.player_records.get().current_level, 7);
  // The account had no avatar: the local one is sent.
  EXPECT_EQ(server.requests_to("/api/profile/update/").front().json(),
            nlohmann::ordered_json({{"avatar", "avatar_47.png"}}));
  // A first session start opens the streak without a bonus.
  EXPECT_THAT(streak_updates(), ElementsAre("2024-05-20/0"));
  EXPECT_EQ(bonus_requests(), 0u);
  EXPECT_EQ(exp_award_msg(), "");
  EXPECT_TRUE(log.contains("Logged in with valid token."));
}

TEST_F(SessionStartTest, AnExpiredAccessTokenIsRefreshedFirst) {
  // A negative lifetime gives a token that ran out 30 seconds ago, beside a refresh token that
  // still works.
  store_tokens(std::chrono::seconds(-30));
  set_profile({{"avatar", "avatar_3.png"}});
  EXPECT_EQ(run(), SessionStart::completed);
  const auto requests = server.requests();
  // Stops the test here if requests are missing, since the next lines index the first two.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/api/token/refresh/");
  EXPECT_EQ(requests[1].path, "/api/session/activate/");
  // The account has its avatar: no avatar update.
  for (const auto& r : server.requests_to("/api/profile/update/"))
    EXPECT_FALSE(r.json().contains("avatar"));
}

TEST_F(SessionStartTest, ARefusedActivationChangesNothing) {
  // A refresh token the server does not know: the refresh is refused, the tokens go, and the
  // activation is refused.
  state.token_manager->save_tokens(server.access_token(user_id, std::chrono::seconds(-30)),
                                   "revoked-refresh-token");
  EXPECT_EQ(run(), SessionStart::activation_refused);
  // Holds both for an absent refresh token and for an empty one.
  EXPECT_FALSE(state.token_manager->refresh_token().value_or("").size());
  EXPECT_TRUE(log.contains("Failed to activate session with existing token."));

  // An "ok" of 1 is no boolean true; an unreachable server refuses too.
  store_tokens();
  // The status is 200, so the refusal must come from the type of "ok" and not from the HTTP
  // status.
  server.script("POST", "/api/session/activate/", ScriptedReply::json(200, {{"ok", 1}}));
  EXPECT_EQ(run(), SessionStart::activation_refused);
  server.stop();
  EXPECT_EQ(run(), SessionStart::activation_refused);
  // Covers all three refused starts: none of them may reach the presence channel or leave a
  // session id behind.
  EXPECT_TRUE(presence.calls().empty());
  EXPECT_FALSE(signed_in());
  EXPECT_EQ(state.api_client->session_id(), std::nullopt);
}

TEST_F(SessionStartTest, AProfileThatCannotBeLoadedLeavesTheSessionRunning) {
  store_tokens();
  // A copy taken before the run, to prove that a failed load leaves the settings as they were.
  const auto before = state.settings.get().params;
  server.script("GET", "/api/dataprofile/", ScriptedReply::json(500, {{"detail", "down"}}));
  EXPECT_EQ(run(), SessionStart::profile_not_loaded);
  // The session was activated and presence started, yet the user does not count as signed in until
  // the profile is there.
  EXPECT_FALSE(signed_in());
  EXPECT_THAT(presence.calls(), ElementsAre("session session-1", "start"));
  EXPECT_EQ(state.settings.get().params, before);
  EXPECT_TRUE(log.contains("Failed to load user profile"));
}

// One row of the daily bonus table: the streak stored on the server, and the updates and message a
// session start must produce from it.
struct BonusCase {
  int days_ago;
  int count;
  const char* language;  // of the profile and of the interface
  std::vector<std::string> updates;
  const char* message;  // "" when none
};

TEST_F(SessionStartTest, TheDailyBonusComesOnTheDayAfterTheLastCountedOne) {
  // The bonus is 100 exp for each day of the streak, held at 5000 from day 50 on: a count of 4
  // becomes 5 and gives 500, 49 becomes 50 and gives 5000, and 61 still gives 5000. A gap of three
  // days restarts the count at 0 without a bonus. A start on the day already counted sends no
  // streak update at all.
  const BonusCase cases[] = {
      {1, 4, "en", {"2024-05-20/5"}, "Consecutive login 5 days, bonus 500 exp awarded!"},
      {1, 4, "zh-hans", {"2024-05-20/5"}, "连续登录 5 天，奖励 500 经验值！"},
      {1, 49, "en", {"2024-05-20/50"}, "Consecutive login 50 days, bonus 5000 exp awarded!"},
      {1, 60, "en", {"2024-05-20/61"}, "Consecutive login 61 days, bonus 5000 exp awarded!"},
      {3, 10, "en", {"2024-05-20/0"}, ""},
      {0, 10, "en", {}, ""},
  };
  store_tokens();
  for (const auto& c : cases) {
    // The helpers count over the whole request log, so requests of the previous case must go
    // first.
    server.clear_requests();
    // Without this, the message of an earlier case would still be there for the rows that expect
    // none.
    state.messages.with([](tarnwick::shell::Messages& m) { m.exp_award_msg = ""; });
    // The message is in the interface's language.
    const bool chinese = std::string(c.language) == "zh-hans";
    state.settings.with([chinese](tarnwick::shell::Settings& s) {
      s.language = chinese ? "CHN" : "ENG";
      s.preferred_language = chinese ? "zh-hans" : "en";
    });
    // One day before the fixture's date is 2024-05-19, the sole distance in the table that earns a
    // bonus.
    set_profile({{"last_login_date", iso_date(today - std::chrono::days(c.days_ago))},
                 {"consecutive_login_days", c.count},
                 {"language", c.language}});
    EXPECT_EQ(run(), SessionStart::completed);
    EXPECT_EQ(streak_updates(), c.updates) << c.days_ago << " " << c.count;
    EXPECT_EQ(bonus_requests(), std::string(c.message).empty() ? 0u : 1u);
    EXPECT_EQ(exp_award_msg(), c.message);
  }
}

TEST_F(SessionStartTest, NoBonusMessageWhenTheServerDidNotGrantIt) {
  store_tokens();
  // Yesterday's date makes this a bonus day, so the request is sent, and its refusal alone must
  // keep the message away.
  set_profile({{"last_login_date", "2024-05-19"}, {"consecutive_login_days", 2}});
  server.script("PATCH", "/api/profile/progress/", ScriptedReply::json(500, {{"detail", "no"}}));
  EXPECT_EQ(run(), SessionStart::completed);
  EXPECT_EQ(bonus_requests(), 1u);
  EXPECT_EQ(exp_award_msg(), "");
}

}  // namespace
