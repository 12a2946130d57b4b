/*
 * Checks the client's request path against the fake server: which headers go out, when a call is
 * stopped before sending, and how failures turn into a response with status 0 and an error text.
 * The tests drive either request() itself or the readers on top of it, which turn a response into
 * a payload, an empty optional or a failure record. Server recordings show what was sent, the
 * token source counts the checks, and the captured log shows what was reported. Replies set with
 * script stay in force for later calls, those set with script_once answer a single one.
 */
#include <services/backendlink/tests/api_fixture.h>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>
#include <vector>

namespace backendlink::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Pair;

TEST_F(ApiFixture, AnAuthenticatedRequestCarriesThePipelineHeadersInOrder) {
  api->set_session_id("s-1");
  api->activate_session("device-9");
  // Recordings and the check counter are reset after the session set-up, so what follows counts
  // for this one call.
  server.clear_requests();
  tokens.checks = 0;
  RequestOptions options;
  // The caller's own authorization header, in another case, must be dropped in favour of the real
  // token, while X-Trace passes through ahead of the client's headers.
  options.headers = {{"X-Trace", "t"}, {"authorization", "Bearer forged"}};
  const ApiResponse r = api->request("GET", "/gameparams/", options);
  EXPECT_EQ(r.status_code, 200);
  EXPECT_EQ(tokens.checks, 2);  // the check, and once more before sending
  const auto seen = only_request("/api/gameparams/");
  // Collects the headers in the order they arrived, under one spelling, so that a second
  // Authorization in any case would show up as an extra pair.
  std::vector<std::pair<std::string, std::string>> ours;
  for (const auto& [name, value] : seen.headers) {
    for (const char* n :
         {"X-Trace", "Authorization", "Accept-Language", "X-Session-ID", "X-Device-ID"}) {
      if (testsupport::iequals(name, n)) ours.emplace_back(n, value);
    }
  }
  EXPECT_THAT(ours,
              ElementsAre(Pair("X-Trace", "t"), Pair("Authorization", "Bearer " + issued.access),
                          Pair("Accept-Language", "en"), Pair("X-Session-ID", "s-1"),
                          Pair("X-Device-ID", "device-9")));
}

TEST_F(ApiFixture, AnOpenCallSendsNoAuthorizationButStillAsksTheTokenManagerOnce) {
  // With an empty session id the header must carry no value.
  api->set_session_id("");
  tokens.checks = 0;
  api->request("GET", "/health-of-api/", {}, false);
  const auto seen = only_request("/api/health-of-api/");
  EXPECT_EQ(seen.header("Authorization"), "");
  EXPECT_EQ(seen.header("X-Session-ID"), "");
  EXPECT_EQ(seen.header("Accept-Language"), "en");
  // An open call skips the second check, the one made just before sending.
  EXPECT_EQ(tokens.checks, 1);
}

TEST_F(ApiFixture, WithoutASignInNothingIsSentAndTheCallFailsQuietly) {
  tokens.usable = false;
  const ApiResponse r = api->request("GET", "/dataprofile/");
  EXPECT_EQ(r.status_code, 0);
  EXPECT_EQ(r.json(), Json({{"error", "Authentication required. "}}));
  // Has to come before get_game_params, which logs the failure that request() itself kept quiet
  // about.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(make_offline_response().json(), Json({{"error", "Offline"}}));
  EXPECT_FALSE(api->get_game_params());
  // Covers both calls: neither the plain request nor the reader got as far as the server.
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_THAT(log.lines(), ElementsAre("ERROR Failed to load game parameters: {'error': "
                                       "'Authentication required. '}"));
}

TEST_F(ApiFixture, NetworkFailuresBecomeTheOfflineResponseInTheClientLanguage) {
  // Three ways for a server to fail: no answer at all, a closed connection, and a status line with
  // letters in place of zeros. The first ends as a time-out, the other two read like an
  // unreachable server.
  server.script("GET", "/api/gameparams/", ScriptedReply::hang());
  server.script("GET", "/api/leaderboard/", ScriptedReply::close());
  server.script("GET", "/api/dataprofile/", ScriptedReply::raw("HTTP/1.1 2OO junk\r\n\r\n"));
  struct Case {
    std::string language;
    bool nothing_listens;
    std::string endpoint;
    std::string error;
    std::string log_line;
  };
  // The response text follows the client's language, with English for one it has no text for, such
  // as fr; the log line stays English throughout.
  const Case cases[] = {
      {"en", false, "/gameparams/", "Request timed out. ", "ERROR Request timed out."},
      {"zh-hans", false, "/gameparams/", "请求超时，请稍后再试。", "ERROR Request timed out."},
      {"fr", false, "/gameparams/", "Request timed out. ", "ERROR Request timed out."},
      {"en", true, "/gameparams/", "Connection not available. ",
       "ERROR Connection error: Server is not reachable."},
      {"zh-hans", true, "/gameparams/", "无法连接到服务器。",
       "ERROR Connection error: Server is not reachable."},
      {"en", false, "/leaderboard/", "Connection not available. ",
       "ERROR Connection error: Server is not reachable."},
      {"en", false, "/dataprofile/", "Connection not available. ",
       "ERROR Connection error: Server is not reachable."},
  };
  for (const Case& c : cases) {
    log.clear();
    auto client_ = c.nothing_listens ? offline_client(c.language) : client(c.language);
    // Replaces the fixture's 1500 ms, so the three cases that wait on the hanging path end sooner.
    client_->set_timeout(300ms);
    const ApiResponse r = client_->request("GET", c.endpoint);
    EXPECT_EQ(r.status_code, 0) << c.language << c.endpoint;
    EXPECT_EQ(r.json(), Json({{"error", c.error}})) << c.language << c.endpoint;
    EXPECT_TRUE(r.text.empty());
    EXPECT_THAT(log.lines(), ::testing::Contains(c.log_line)) << c.language << c.endpoint;
  }
}

// Four threads make five calls each on the shared client, so 4 * 5 = 20 must succeed. The session
// id is overwritten all the while, so a request may carry another thread's id, but it must be a
// whole one and not a torn or empty string.
TEST_F(ApiFixture, OneClientServesSeveralThreadsAtOnce) {
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        api->set_session_id("s-" + std::to_string(t));
        if (api->get_data_profile()) ++ok;
      }
    });
  }
  for (auto& th : threads) th.join();
  // The count is final here because the threads have been joined.
  EXPECT_EQ(ok, 20);
  for (const auto& seen : server.requests_to("/api/dataprofile/")) {
    EXPECT_EQ(seen.header("X-Session-ID").rfind("s-", 0), 0u);
  }
}

// The refusal comes back as an ordinary response with the general error text; the cause is found
// in the log alone.
TEST_F(ApiFixture, PlainHttpIsRefusedOffLoopback) {
  Backendlink remote("http://game.example.com/api", tokens, http);
  const ApiResponse r = remote.request("GET", "/gameparams/");
  EXPECT_EQ(r.status_code, 0);
  EXPECT_EQ(r.json(), Json({{"error", "An unexpected error occurred."}}));
  EXPECT_TRUE(log.contains("Unexpected error: "));
}

// A server (or a proxy) that redirects to another origin, here the game server of another
// loopback port: it never sees the password or the token, and its answer is not taken.
TEST_F(ApiFixture, ARedirectToAnotherOriginSendsItNothing) {
  testsupport::FakeGameServer other;
  ASSERT_NE(other.start(), 0);
  // The second server knows the same account and password, so a client that followed the redirect
  // would log in there and the test would notice.
  const int planted = other.add_account("ann@example.com", "correct horse", "Ann");
  other.issue_tokens(planted);
  // A 307 keeps the method and body, so following it would resend the password; the 302 further
  // down would take the access token along.
  server.script_once("POST", "/api/login/",
                     ScriptedReply::redirect(307, other.api_base_url() + "/login/"));
  // Starts signed out, so that a token taken from the wrong server would be visible afterwards.
  tokens.set("", "");
  const ApiResponse login = api->login("ann@example.com", "correct horse");
  EXPECT_EQ(login.json(), Json({{"error", "Login failed"}}));
  EXPECT_EQ(tokens.access_token(), "");

  tokens.set(issued.access, issued.refresh);
  server.script_once("GET", "/api/gameparams/",
                     ScriptedReply::redirect(302, other.api_base_url() + "/gameparams/"));
  EXPECT_FALSE(api->get_game_params());
  // Counts across both redirects, the login and the signed-in GET.
  EXPECT_EQ(other.request_count(), 0u);
  EXPECT_TRUE(log.contains("redirect to another host refused (" + other.base_url() + ")"));
}

TEST_F(ApiFixture, ATokenStoreThatThrowsGivesTheUnexpectedOfflineResponse) {
  // The exception leaves the token check inside request(), which must catch it: the caller gets
  // the general text, and the exception's own words go to the log.
  struct Throwing : MemoryTokens {
    bool refresh_if_needed() override { throw std::runtime_error("keystore locked"); }
  } throwing;
  Backendlink c(server.api_base_url(), throwing, http);
  const ApiResponse r = c.request("GET", "/gameparams/");
  EXPECT_EQ(r.json(), Json({{"error", "An unexpected error occurred."}}));
  EXPECT_TRUE(log.contains("Unexpected error: keystore locked"));
}

// An HTTP error is still an answer: status and body reach the caller as sent, unlike network
// failures, which become status 0.
TEST_F(ApiFixture, AnyStatusComesBackUnchangedAndTheUrlIsNotNormalised) {
  server.script("GET", "/api/gameparams/", ScriptedReply::json(500, {{"detail", "boom"}}));
  const ApiResponse r = api->request("GET", "/gameparams/");
  EXPECT_EQ(r.status_code, 500);
  EXPECT_EQ(r.value("detail"), "boom");
  EXPECT_FALSE(r.ok());

  // Base URL and endpoint are simply joined, so "/api/" plus "/gameparams/" keeps both slashes.
  Backendlink slash(server.api_base_url() + "/", tokens, http);
  slash.request("GET", "/gameparams/");
  EXPECT_EQ(server.requests().back().path, "/api//gameparams/");
}

TEST_F(ApiFixture, GameParametersAreThePayloadOrNothing) {
  EXPECT_EQ((*api->get_game_params())["ui"]["num_leaderboard_entries"], 20);
  struct Case {
    ScriptedReply reply;
    std::optional<Json> result;
    std::string log_line;
  };
  // A 200 object without a payload gives an empty object, which callers can tell from the empty
  // optional of a failure. The HTML page and the array both arrive with status 200 and are refused
  // for not being a JSON object.
  const Case cases[] = {
      {ScriptedReply::json(200, {{"other", 1}}), Json::object(), ""},
      {ScriptedReply::json(500, {{"detail", "down"}}), std::nullopt,
       "ERROR Failed to load game parameters: {'detail': 'down'}"},
      {ScriptedReply::html(200), std::nullopt,
       "ERROR Exception during get_game_parameters: the answer is not a JSON object"},
      {ScriptedReply::json(200, Json::array({1, 2})), std::nullopt,
       "ERROR Exception during get_game_parameters: the answer is not a JSON object"},
  };
  for (const Case& c : cases) {
    log.clear();
    server.script_once("GET", "/api/gameparams/", c.reply);
    EXPECT_EQ(api->get_game_params(), c.result) << c.reply.body;
    if (c.log_line.empty()) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_THAT(log.lines(), ElementsAre(c.log_line));
    }
  }
}

TEST_F(ApiFixture, TheLeaderboardAsksForItsPageAndFailsWithItsRecord) {
  EXPECT_TRUE(api->get_leaderboard().contains("results_by_category"));
  api->get_leaderboard(7, true);
  const auto seen = server.requests();
  // Without arguments the call asks for 20 entries; the flag in the second call changes the path
  // as well as the count.
  EXPECT_EQ(seen[0].target, "/api/leaderboard/?num_to_show=20");
  EXPECT_EQ(seen[1].target, "/api/leaderboard/aroundme/?num_to_show=7");

  const Json failure = {{"ok", false}, {"message", ""}, {"error", "Failed to fetch leaderboard."}};
  server.script("GET", "/api/leaderboard/", ScriptedReply::json(500, {{"detail", "x"}}));
  EXPECT_EQ(api->get_leaderboard(), failure);
  EXPECT_TRUE(log.contains("Failed to fetch leaderboard: {'detail': 'x'}"));
  // A 200 is not enough: a body that is not JSON gives the same failure record as the 500.
  server.script("GET", "/api/leaderboard/", ScriptedReply::html(200));
  EXPECT_EQ(api->get_leaderboard(), failure);
  EXPECT_EQ(client("zh-hans")->get_leaderboard(), failure);  // English in both languages
}

}  // namespace
}  // namespace backendlink::testing
