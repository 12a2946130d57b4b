#include <platform/platform_name.h>
#include <platform/secure/tests/temp_folder.h>
#include <services/credstore/base64.h>
#include <services/credstore/credstore.h>
#include <services/credstore/desktop_token_file.h>
#include <services/http/tests/loopback_server.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>
#include <testsupport/hostile_json.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace credstore {
namespace {

using services::http::testing::LoopbackServer;
using services::http::testing::ScriptedAnswer;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::int64_t NOW = 1'700'000'000;

std::string segment(const std::string& text) {
  std::string s = base64_encode(text, Base64Alphabet::url);
  while (!s.empty() && s.back() == '=') s.pop_back();
  return s;
}

std::string jwt(const std::string& claims) {
  return segment(R"({"alg":"HS256","typ":"JWT"})") + "." + segment(claims) + ".c2ln";
}

std::string access_expiring_at(std::int64_t exp) {
  return jwt(R"({"token_type":"access","exp":)" + std::to_string(exp) + "}");
}

ScriptedAnswer answer(int status, std::string body) {
  return {status, std::move(body), {}, {}, {}};
}

class CredstoreTest : public ::testing::Test {
 protected:
  platform::testing::TempFolder home;
  LoopbackServer server;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  std::atomic<std::int64_t> now{NOW};
  testsupport::LogCapture cap;

  std::unique_ptr<Credstore> make() {
    auto cs = std::make_unique<Credstore>(server.url("/api"), http,
                                          StoreFolders{home.path(), home.path() / "data"},
                                          [this] { return now.load(); });
    cs->set_timeouts(300ms, 300ms);
    return cs;
  }
};

TEST_F(CredstoreTest, ANewManagerWithNothingStoredIsSignedOut) {
  const auto cs = make();
  EXPECT_EQ(cs->key_path(), home.path() / ".secure_tokens.key");
  EXPECT_EQ(cs->token_file(), home.path() / ".secure_tokens.dat");
  EXPECT_EQ(cs->access_token(), std::nullopt);
  EXPECT_EQ(cs->refresh_token(), std::nullopt);
  EXPECT_EQ(cs->get_remaining_time(), 0);
  EXPECT_TRUE(cs->is_expired());
  EXPECT_FALSE(cs->refresh_if_needed());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CredstoreTest, SavedTokensOutliveTheManagerAndClearRemovesThem) {
  make()->save_tokens(access_expiring_at(NOW + 600), "R1");
  auto cs = make();
  EXPECT_EQ(cs->access_token(), access_expiring_at(NOW + 600));
  EXPECT_EQ(cs->get_refresh_token(), "R1");

  cs->save_tokens(std::nullopt, "");
  EXPECT_EQ(cs->access_token(), "");
  EXPECT_EQ(make()->refresh_token(), "") << "two empty texts are stored";

  cs->save_tokens("A", "R");
  const auto key = fs::file_size(cs->key_path());
  cs->clear_tokens();
  EXPECT_EQ(cs->access_token(), "");
  EXPECT_EQ(cs->refresh_token(), "");
  EXPECT_FALSE(fs::exists(cs->token_file()));
  EXPECT_EQ(fs::file_size(cs->key_path()), key);
  EXPECT_EQ(make()->access_token(), std::nullopt);
  EXPECT_NO_THROW(cs->clear_tokens());

  // A damaged token file never stops the program from starting: it starts signed out.
  cs->save_tokens("A", "R");
  std::ofstream(cs->token_file(), std::ios::trunc) << "damaged";
  cap.clear();
  const auto restarted = make();
  EXPECT_EQ(restarted->access_token(), std::nullopt);
  EXPECT_EQ(restarted->refresh_token(), std::nullopt);
  EXPECT_TRUE(cap.contains("Failed to load desktop tokens"));
}

TEST_F(CredstoreTest, TokensRoundTripThroughTheStoreOfEachPlatform) {
  for (const char* name : {"linux", "android", "ios"}) {
    platform::set_platform_name(name);
    make()->save_tokens("access-" + std::string(name), "refresh");
    auto cs = make();
    EXPECT_EQ(cs->access_token(), "access-" + std::string(name)) << name;
    cs->clear_tokens();
    EXPECT_EQ(make()->access_token().value_or(""), "") << name;
  }
  platform::set_platform_name("");
  EXPECT_FALSE(fs::exists(home.path() / "data" / "auth_secure.json"));
}

TEST_F(CredstoreTest, RemainingTimeFollowsTheExpClaim) {
  struct Case {
    std::string access;
    std::int64_t remaining;
    bool expired;
  };
  const Case cases[] = {
      {access_expiring_at(NOW + 61), 61, false},
      {access_expiring_at(NOW + 1), 1, false},
      {access_expiring_at(NOW), 0, true},
      {access_expiring_at(NOW - 5), -5, true},
      {jwt(R"({"exp":)" + std::to_string(NOW + 10) + ".9}"), 10, false},
      {jwt(R"({"exp":"soon"})"), -NOW, true},
      {jwt(R"({"sub":"no exp"})"), -NOW, true},
      {"not-a-jwt", -NOW, true},
      {"", 0, true},
  };
  const auto cs = make();
  for (const auto& c : cases) {
    cs->save_tokens(c.access, "R1");
    EXPECT_EQ(cs->get_remaining_time(), c.remaining) << c.access;
    EXPECT_EQ(cs->is_expired(), c.expired) << c.access;
  }
}

TEST_F(CredstoreTest, RefreshIsSentOnlyBelowSixtySecondsLeft) {
  server.set_fallback(answer(200, R"({"access": ")" + access_expiring_at(NOW + 3600) + R"("})"));
  const auto cs = make();
  cs->save_tokens(access_expiring_at(NOW + 60), "R1");
  EXPECT_TRUE(cs->refresh_if_needed());
  EXPECT_TRUE(server.requests().empty());

  cs->save_tokens(access_expiring_at(NOW + 59), "R1");
  EXPECT_TRUE(cs->refresh_if_needed());
  ASSERT_EQ(server.requests().size(), 1u);
  const auto sent = server.requests()[0];
  EXPECT_EQ(sent.method + " " + sent.target, "POST /api/token/refresh/");
  EXPECT_EQ(nlohmann::json::parse(sent.body), nlohmann::json({{"refresh", "R1"}}));
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_EQ(sent.header("Authorization"), "");
  EXPECT_EQ(cs->get_remaining_time(), 3600);

  // Without a refresh token nothing is sent and nothing is cleared.
  cs->save_tokens(access_expiring_at(NOW - 1), "");
  EXPECT_FALSE(cs->refresh_if_needed());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(cs->access_token(), access_expiring_at(NOW - 1));
}

TEST_F(CredstoreTest, RefreshOutcomes) {
  const std::string fresh = access_expiring_at(NOW + 3600);
  struct Case {
    const char* what;
    ScriptedAnswer reply;
    bool result;
    std::optional<std::string> access_after;  // no value: the pair is cleared
    std::string refresh_after;
    std::vector<std::string> requests;
    std::string line;
  };
  const std::string stale = access_expiring_at(NOW - 10);
  const std::vector<std::string> refresh_only{"POST /api/token/refresh/"};
  const std::vector<std::string> with_logout{"POST /api/token/refresh/", "POST /api/logout/"};
  const Case cases[] = {
      {"new access", answer(200, R"({"access": ")" + fresh + R"("})"), true, fresh, "R1",
       refresh_only, ""},
      {"rotated refresh", answer(200, R"({"access": ")" + fresh + R"(", "refresh": "R2"})"), true,
       fresh, "R2", refresh_only, ""},
      {"refused", answer(401, R"({"detail": "Token is invalid", "token": "R1"})"), false,
       std::nullopt, "", with_logout,
       "ERROR Token refresh failed: 401 {'detail': 'Token is invalid', 'token': '***'}"},
      {"bad request", answer(400, "no"), false, std::nullopt, "", with_logout,
       "INFO  Refresh failed — logging out user."},
      {"rate limited", answer(429, "slow down"), false, stale, "R1", refresh_only,
       "ERROR Token refresh failed: 429 <9 bytes, not JSON>"},
      {"server error", answer(503, "busy"), false, stale, "R1", refresh_only,
       "ERROR Token refresh failed: 503 <4 bytes, not JSON>"},
      {"hang", ScriptedAnswer::hang(), false, stale, "R1", refresh_only,
       "ERROR Exception during token refresh: timed out"},
      {"not JSON", answer(200, "<html>"), false, stale, "R1", refresh_only,
       "ERROR Exception during token refresh: the answer is not a JSON record"},
      {"empty access", answer(200, R"({"access": ""})"), false, stale, "R1", refresh_only,
       "WARNING Token refresh did not succeed; the tokens are kept for a later try."},
  };
  for (const auto& c : cases) {
    LoopbackServer fresh_server;
    fresh_server.script({c.reply, answer(200, "")});
    auto cs = std::make_unique<Credstore>(fresh_server.url("/api"), http,
                                          StoreFolders{home.path(), home.path()},
                                          [this] { return now.load(); });
    cs->set_timeouts(300ms, 300ms);
    cs->save_tokens(stale, "R1");
    cap.clear();
    EXPECT_EQ(cs->refresh_if_needed(), c.result) << c.what;
    EXPECT_EQ(cs->access_token().value_or(""), c.access_after.value_or("")) << c.what;
    EXPECT_EQ(cs->refresh_token(), c.refresh_after.empty() ? "" : c.refresh_after) << c.what;
    std::vector<std::string> seen;
    for (const auto& r : fresh_server.requests()) seen.push_back(r.method + " " + r.target);
    EXPECT_EQ(seen, c.requests) << c.what;
    if (c.requests.size() == 2) {
      EXPECT_EQ(fresh_server.requests()[1].body, R"({"refresh": "R1"})") << c.what;
    }
    if (!c.line.empty()) {
      const auto lines = cap.lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.what;
    }
    // What is in memory is what a new manager loads.
    auto reloaded = std::make_unique<Credstore>(fresh_server.url("/api"), http,
                                                StoreFolders{home.path(), home.path()});
    EXPECT_EQ(reloaded->access_token().value_or(""), cs->access_token().value_or("")) << c.what;
    EXPECT_EQ(reloaded->refresh_token().value_or(""), cs->refresh_token().value_or("")) << c.what;
  }
}

// An answer the reader refuses is no refusal by the server: the pair stays for a later try.
TEST_F(CredstoreTest, RefreshAnswersBeyondTheReadersLimitsKeepThePair) {
  using testsupport::JsonShape;
  const std::string fresh = access_expiring_at(NOW + 3600);
  const std::string stale = access_expiring_at(NOW - 10);
  const std::string good = R"({"access": ")" + fresh + R"("})";
  for (const JsonShape shape : {JsonShape::deep, JsonShape::wide, JsonShape::huge}) {
    LoopbackServer fresh_server;
    fresh_server.script(
        {answer(200, testsupport::shaped(good, shape, tarnjson::SMALL_ANSWER.max_bytes))});
    auto cs = std::make_unique<Credstore>(fresh_server.url("/api"), http,
                                          StoreFolders{home.path(), home.path()},
                                          [this] { return now.load(); });
    cs->set_timeouts(300ms, 300ms);
    cs->save_tokens(stale, "R1-refresh");
    cap.clear();
    const bool wide = shape == JsonShape::wide;
    EXPECT_EQ(cs->refresh_if_needed(), wide) << shape_name(shape);
    EXPECT_EQ(cs->access_token(), wide ? fresh : stale) << shape_name(shape);
    EXPECT_EQ(cs->refresh_token(), "R1-refresh") << shape_name(shape);
    EXPECT_EQ(fresh_server.requests().size(), 1u) << "no logout";
    if (!wide) {
      EXPECT_TRUE(cap.contains("the answer was refused: ")) << shape_name(shape);
    }
  }
}

TEST_F(CredstoreTest, LogoutTellsTheServerThenClearsWhateverItAnswers) {
  struct Case {
    ScriptedAnswer reply;
    std::string line;
  };
  const Case cases[] = {
      {answer(200, ""), "INFO Server acknowledged logout."},
      {answer(205, ""), "INFO Server acknowledged logout."},
      {answer(204, ""), "INFO Server acknowledged logout."},
      {answer(500, ""), "WARNING Server logout failed (status 500)."},
      {ScriptedAnswer::hang(), "ERROR Logout notification failed: timed out"},
  };
  const auto cs = make();
  for (const auto& c : cases) {
    server.script({c.reply});
    cs->save_tokens("A", "R1");
    cap.clear();
    cs->logout();
    EXPECT_EQ(cs->access_token(), "");
    EXPECT_EQ(cs->refresh_token(), "");
    ASSERT_FALSE(cap.lines().empty());
    EXPECT_EQ(cap.lines().back(), c.line);
  }
  EXPECT_EQ(server.requests().back().target, "/api/logout/");
  EXPECT_EQ(server.requests().back().body, R"({"refresh": "R1"})");
  const auto sent = server.requests().size();
  cs->logout();
  EXPECT_EQ(server.requests().size(), sent) << "no refresh token, no request";
}

TEST_F(CredstoreTest, ConcurrentCallersShareOneRefresh) {
  struct Case {
    ScriptedAnswer reply;
    bool result;
  };
  const Case cases[] = {
      {{200, R"({"access": ")" + access_expiring_at(NOW + 3600) + R"("})", {}, 200ms, {}}, true},
      {{503, "", {}, 200ms, {}}, false},
  };
  for (const auto& c : cases) {
    LoopbackServer one;
    one.set_fallback(c.reply);
    Credstore cs(one.url("/api"), http, StoreFolders{home.path(), home.path()},
                 [this] { return now.load(); });
    cs.save_tokens(access_expiring_at(NOW - 1), "R1");
    std::atomic<int> agreed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) {
      threads.emplace_back([&] {
        if (cs.refresh_if_needed() == c.result) ++agreed;
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(agreed, 16);
    EXPECT_EQ(one.requests().size(), 1u);
  }
}

TEST_F(CredstoreTest, ConcurrentSavesAndLoadsNeverTearThePair) {
  const auto cs = make();
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(t) + "-" + std::to_string(i);
        cs->save_tokens("A" + n, "R" + n);
        // Another manager on the same files plays a second process starting up.
        const auto other = make();
        const std::string a = other->access_token().value_or("A?");
        const std::string r = other->refresh_token().value_or("R?");
        if (a.substr(1) != r.substr(1)) ++torn;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(make()->access_token(), cs->access_token());
}

// Whatever line a token lands in (a server's message, a library's text), it is masked while the
// manager holds it.
TEST_F(CredstoreTest, TheHeldPairIsMaskedInEveryLogLine) {
  const std::string access = access_expiring_at(NOW + 600);
  const auto cs = make();
  cs->save_tokens(access, "R-held-refresh");
  TARN_LOG_WARN("server detail: token {} and R-held-refresh rejected", access);
  EXPECT_TRUE(cap.contains("server detail: token *** and *** rejected"));
  cs->clear_tokens();
  cap.clear();
  TARN_LOG_WARN("old: R-held-refresh");
  EXPECT_TRUE(cap.contains("old: R-held-refresh"));
}

TEST_F(CredstoreTest, NoTokenEverReachesTheLog) {
  const std::string access = access_expiring_at(NOW - 1);
  const std::string issued = access_expiring_at(NOW + 3600);
  server.script({answer(500, "echo " + access + " R-secret"),
                 answer(200, R"({"access": ")" + issued + R"(", "refresh": "R-rotated"})"),
                 answer(401, "R-rotated " + issued), answer(200, "")});
  const auto cs = make();
  cs->save_tokens(access, "R-secret");
  cs->refresh_if_needed();
  cs->refresh_if_needed();
  now += 4000;
  cs->refresh_if_needed();
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_FALSE(cap.lines().empty());
  for (const auto& line : cap.lines()) {
    for (const std::string& secret :
         {access, issued, std::string("R-secret"), std::string("R-rotated")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace credstore
