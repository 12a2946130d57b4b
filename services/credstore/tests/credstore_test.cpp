/*
 * Runs the token manager against loopback servers and token files in temporary folders, with a
 * clock that the tests move by hand. A refresh test saves a pair, sets the server's answers, calls
 * the manager and then compares the pair in memory with the requests received and the lines
 * logged. Building another manager over the same folders shows what a restarted program would
 * find. The logout notice runs beside its caller, so tests wait for its log line or its request
 * before they count.
 */
#include <services/credstore/base64.h>
#include <services/credstore/credstore.h>
#include <services/credstore/desktop_token_file.h>
#include <services/credstore/tests/jwt_segment.h>
#include <services/http/tests/loopback_server.h>
#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>
#include <testsupport/hostile_json.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <limits>
#include <thread>

namespace credstore {
namespace {

using services::http::testing::LoopbackServer;
using services::http::testing::ScriptedAnswer;
using test_tokens::jwt_segment;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::int64_t NOW = 1'700'000'000;

// The last segment is a fixed text and no real signature, which is enough because the client does
// not check it.
std::string jwt(const std::string& claims) {
  return jwt_segment(R"({"alg":"HS256","typ":"JWT"})") + "." + jwt_segment(claims) + ".c2ln";
}

std::string access_expiring_at(std::int64_t exp) {
  return jwt(R"({"token_type":"access","exp":)" + std::to_string(exp) + "}");
}

// An answer without headers and without a delay; cases that need either fill in the members
// themselves.
ScriptedAnswer answer(int status, std::string body) {
  return {status, std::move(body), {}, {}, {}};
}

class CredstoreTest : public ::testing::Test {
 protected:
  testsupport::TempDir home;
  LoopbackServer server;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  // The managers read this through a callback, in some tests from several threads at once, hence
  // the atomic. Adding to it moves time on for the managers that share it.
  std::atomic<std::int64_t> now{NOW};
  testsupport::LogCapture cap;
  std::string platform_name = "linux";

  // The logout notice is answered on the HTTP layer's thread, after the call that sent it.
  bool logged_soon(const std::string& line) {
    const auto logged = [&] {
      const auto lines = cap.lines();
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Waits up to 1000 times 5 ms, about five seconds. The call after the loop decides, so a line
    // that comes in during the last sleep still counts.
    for (int i = 0; i < 1000 && !logged(); ++i) std::this_thread::sleep_for(5ms);
    return logged();
  }

  // Each call gives a new manager over the same folders, so a second call acts as a restart. The
  // platform name is read at the call, so a test must set it before.
  std::unique_ptr<Credstore> make() {
    auto cs = std::make_unique<Credstore>(server.url("/api"), http,
                                          StoreFolders{home.path(), home.path() / "data"},
                                          platform_name, [this] { return now.load(); });
    // Short limits let a server that hangs end as a time-out without holding up the test.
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
  // Without a token the remaining time is 0, whereas a token with no readable expiry gives minus
  // NOW, as the table further down shows.
  EXPECT_EQ(cs->get_remaining_time(), 0);
  EXPECT_TRUE(cs->is_expired());
  EXPECT_FALSE(cs->refresh_if_needed());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CredstoreTest, SavedTokensOutliveTheManagerAndClearRemovesThem) {
  // This manager is destroyed at the end of the statement, so the next one can have the pair only
  // from the files.
  make()->save_tokens(access_expiring_at(NOW + 600), "R1");
  auto cs = make();
  EXPECT_EQ(cs->access_token(), access_expiring_at(NOW + 600));
  EXPECT_EQ(cs->get_refresh_token(), "R1");

  cs->save_tokens(std::nullopt, "");
  // The absent access token is held as an empty text from here on, and the next line finds the
  // empty refresh token stored as a value and not as absent.
  EXPECT_EQ(cs->access_token(), "");
  EXPECT_EQ(make()->refresh_token(), "") << "two empty texts are stored";

  cs->save_tokens("A", "R");
  const auto key = fs::file_size(cs->key_path());
  cs->clear_tokens();
  EXPECT_EQ(cs->access_token(), "");
  EXPECT_EQ(cs->refresh_token(), "");
  EXPECT_FALSE(fs::exists(cs->token_file()));
  // Clearing removes the token file but leaves the key file, which is checked here by its size.
  EXPECT_EQ(fs::file_size(cs->key_path()), key);
  // The cleared manager holds empty texts, but a new one finds no file and so holds no value at
  // all.
  EXPECT_EQ(make()->access_token(), std::nullopt);
  EXPECT_NO_THROW(cs->clear_tokens());

  // A damaged token file never stops the program from starting: it starts signed out.
  cs->save_tokens("A", "R");
  // The temporary stream is closed at the end of the statement, so the damage is on disk before
  // the next manager starts.
  std::ofstream(cs->token_file(), std::ios::trunc) << "damaged";
  cap.clear();
  const auto restarted = make();
  EXPECT_EQ(restarted->access_token(), std::nullopt);
  EXPECT_EQ(restarted->refresh_token(), std::nullopt);
  EXPECT_TRUE(cap.contains("Failed to load desktop tokens"));
}

TEST_F(CredstoreTest, TokensRoundTripThroughTheStoreOfEachPlatform) {
  // The store follows the name given, not the machine the test runs on.
  for (const char* name : {"linux", "android", "ios"}) {
    platform_name = name;
    make()->save_tokens("access-" + std::string(name), "refresh");
    // For "ios" neither of the two files may appear, yet the second manager still finds the pair.
    // Each round clears its tokens, so the file of the "linux" round is gone before the "android"
    // round looks for it.
    EXPECT_EQ(fs::exists(home.path() / "data" / "auth_secure.json"), platform_name == "android");
    EXPECT_EQ(fs::exists(home.path() / ".secure_tokens.dat"), platform_name == "linux");
    auto cs = make();
    EXPECT_EQ(cs->access_token(), "access-" + std::string(name)) << name;
    cs->clear_tokens();
    EXPECT_EQ(make()->access_token().value_or(""), "") << name;
  }
  EXPECT_FALSE(fs::exists(home.path() / "data" / "auth_secure.json"));
}

TEST_F(CredstoreTest, AFailedAndroidSaveIsReportedAsTheDesktopOneIs) {
  for (const char* name : {"linux", "android"}) {
    testsupport::TempDir own;
    // Both stores are blocked at once: a file stands where the Android store needs a folder, and a
    // folder stands where the desktop store needs its file. Each round runs into one of them.
    std::ofstream(own.path() / "data") << "a file where the data folder should be";
    fs::create_directories(own.path() / "home" / ".secure_tokens.dat");  // a folder: unwritable
    Credstore cs(server.url("/api"), http, StoreFolders{own.path() / "home", own.path() / "data"},
                 name);
    // The new pair is in memory although the write failed, so the exception means that it will not
    // outlive this manager, not that it was turned down.
    EXPECT_THROW(cs.save_tokens("A", "R"), std::runtime_error) << name;
    EXPECT_EQ(cs.access_token(), "A") << "held in memory only";
  }
}

TEST_F(CredstoreTest, RemainingTimeFollowsTheExpClaim) {
  struct Case {
    std::string access;
    std::int64_t remaining;
    bool expired;
  };
  // A fraction is cut off, so NOW + 10.9 leaves 10. An "exp" that is missing, of another type or
  // unreadable counts as 0 and leaves minus NOW. The largest unsigned value is first brought down
  // to the signed maximum, and then NOW is taken off. Exactly 0 seconds left already counts as
  // expired.
  const Case cases[] = {
      {access_expiring_at(NOW + 61), 61, false},
      {access_expiring_at(NOW + 1), 1, false},
      {access_expiring_at(NOW), 0, true},
      {access_expiring_at(NOW - 5), -5, true},
      {jwt(R"({"exp":)" + std::to_string(NOW + 10) + ".9}"), 10, false},
      // Expiries beyond what the difference can hold read as the farthest time either way.
      {access_expiring_at(std::numeric_limits<std::int64_t>::min()),
       std::numeric_limits<std::int64_t>::min(), true},
      {jwt(R"({"exp":18446744073709551615})"), std::numeric_limits<std::int64_t>::max() - NOW,
       false},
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
  // The fallback answers however many requests come in, so the request count below depends on the
  // manager alone.
  server.set_fallback(answer(200, R"({"access": ")" + access_expiring_at(NOW + 3600) + R"("})"));
  const auto cs = make();
  // Sixty seconds left is not below the limit: the call reports a usable token and sends nothing.
  // One second less, further down, sends the request.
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
  // The old access token does not go along with the request; the refresh token in the body is all
  // that is sent.
  EXPECT_EQ(sent.header("Authorization"), "");
  EXPECT_EQ(cs->get_remaining_time(), 3600);

  // Without a refresh token nothing is sent and nothing is cleared.
  cs->save_tokens(access_expiring_at(NOW - 1), "");
  EXPECT_FALSE(cs->refresh_if_needed());
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(cs->access_token(), access_expiring_at(NOW - 1));
}

// Each answer to a refresh, and whether the pair is kept or cleared. Only a definite refusal by
// the game server signs the user out; a proxy's page, a missing route, a redirect elsewhere or a
// network failure keep the pair for a later try.
TEST_F(CredstoreTest, RefreshOutcomes) {
  const std::string fresh = access_expiring_at(NOW + 3600);
  const std::string stale = access_expiring_at(NOW - 10);
  // Renewed replaces the access token alone, rotated replaces both, kept replaces neither, and
  // cleared leaves two empty texts.
  enum class Pair { renewed, rotated, kept, cleared };
  struct Case {
    const char* what;
    ScriptedAnswer reply;
    bool result;
    Pair pair;
    // The whole log line expected, level included; an empty text means that no line is checked for
    // this case.
    std::string line;
  };
  // This server would refuse the token if the redirect case reached it. The last check of the
  // test, that it received no request, shows that the refresh token is not carried to another
  // origin.
  LoopbackServer elsewhere;
  elsewhere.set_fallback(answer(401, R"({"detail": "Token is invalid"})"));
  // Status and body decide together: 401 and 400 clear the pair when the body is a JSON object,
  // but keep it when the body is a page. A 404 keeps it even with a JSON body. A body that is not
  // JSON is logged by its length alone, so "<html>401</html>" appears as 16 bytes, and a token
  // quoted in a JSON body is masked.
  const Case cases[] = {
      {"new access", answer(200, R"({"access": ")" + fresh + R"("})"), true, Pair::renewed, ""},
      {"rotated refresh", answer(200, R"({"access": ")" + fresh + R"(", "refresh": "R2"})"), true,
       Pair::rotated, ""},
      {"refused", answer(401, R"({"detail": "Token is invalid", "token": "R1"})"), false,
       Pair::cleared,
       "ERROR Token refresh failed: 401 {'detail': 'Token is invalid', 'token': '***'}"},
      {"a login wall's 401 page", answer(401, "<html>401</html>"), false, Pair::kept,
       "ERROR Token refresh failed: 401 <16 bytes, not JSON>"},
      {"bad request, the server's JSON error", answer(400, R"({"refresh": ["required"]})"), false,
       Pair::cleared, "INFO  Refresh failed — logging out user."},
      {"bad request from a proxy", answer(400, "<html>Bad Request</html>"), false, Pair::kept,
       "ERROR Token refresh failed: 400 <24 bytes, not JSON>"},
      {"proxy's forbidden page", answer(403, "<html>Forbidden</html>"), false, Pair::kept, ""},
      {"not found", answer(404, R"({"detail": "Not found."})"), false, Pair::kept, ""},
      {"method not allowed", answer(405, ""), false, Pair::kept, ""},
      {"too large", answer(413, ""), false, Pair::kept, ""},
      {"rate limited", answer(429, "slow down"), false, Pair::kept,
       "ERROR Token refresh failed: 429 <9 bytes, not JSON>"},
      {"server error", answer(503, "busy"), false, Pair::kept,
       "ERROR Token refresh failed: 503 <4 bytes, not JSON>"},
      {"redirect to a 401 elsewhere",
       {307, "", {{"Location", elsewhere.url("/api/token/refresh/")}}, {}, {}},
       false,
       Pair::kept,
       ""},
      {"hang", ScriptedAnswer::hang(), false, Pair::kept,
       "ERROR Exception during token refresh: timed out"},
      {"not JSON", answer(200, "<html>"), false, Pair::kept,
       "ERROR Exception during token refresh: the answer is not a JSON record"},
      {"empty access", answer(200, R"({"access": ""})"), false, Pair::kept,
       "WARNING Token refresh did not succeed; the tokens are kept for a later try."},
  };
  for (const auto& c : cases) {
    LoopbackServer fresh_server;
    // The second answer is for the logout notice that follows a refusal; in the other cases it is
    // left over. A server for each case makes the request count start at zero.
    fresh_server.script({c.reply, answer(205, "")});
    auto cs = std::make_unique<Credstore>(fresh_server.url("/api"), http,
                                          StoreFolders{home.path(), home.path()}, "linux",
                                          [this] { return now.load(); });
    cs->set_timeouts(300ms, 300ms);
    // The cases share one set of token files, so this save also replaces whatever the case before
    // left there.
    cs->save_tokens(stale, "R1");
    int refusals_told = 0;
    cs->set_on_refused([&refusals_told] { ++refusals_told; });
    cap.clear();
    EXPECT_EQ(cs->refresh_if_needed(), c.result) << c.what;
    // Only a refusal signs the user out, and the program hears of it.
    EXPECT_EQ(refusals_told, c.pair == Pair::cleared ? 1 : 0) << c.what;
    const std::string access_after = c.pair == Pair::cleared ? ""
                                     : c.pair == Pair::kept  ? stale
                                                             : fresh;
    const std::string refresh_after = c.pair == Pair::cleared   ? ""
                                      : c.pair == Pair::rotated ? "R2"
                                                                : "R1";
    EXPECT_EQ(cs->access_token().value_or(""), access_after) << c.what;
    EXPECT_EQ(cs->refresh_token().value_or(""), refresh_after) << c.what;
    if (c.pair == Pair::cleared) {
      // The server hears of it, with the refused token.
      EXPECT_TRUE(logged_soon("INFO Server acknowledged logout.")) << c.what;
      // The log line awaited above comes after the notice was answered, so the count is settled.
      // Taken straight after the refresh, it could miss a notice still on its way.
      ASSERT_EQ(fresh_server.requests().size(), 2u) << c.what;
      EXPECT_EQ(fresh_server.requests()[1].target, "/api/logout/") << c.what;
      EXPECT_EQ(fresh_server.requests()[1].body, R"({"refresh": "R1"})") << c.what;
    } else {
      ASSERT_EQ(fresh_server.requests().size(), 1u) << c.what;
    }
    EXPECT_EQ(fresh_server.requests()[0].method + " " + fresh_server.requests()[0].target,
              "POST /api/token/refresh/")
        << c.what;
    if (!c.line.empty()) {
      const auto lines = cap.lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.what;
    }
    // What is in memory is what a new manager loads.
    auto reloaded = std::make_unique<Credstore>(fresh_server.url("/api"), http,
                                                StoreFolders{home.path(), home.path()}, "linux");
    // Absent and empty are taken as equal, because a cleared pair is two empty texts in memory but
    // no value in a new manager.
    EXPECT_EQ(reloaded->access_token().value_or(""), cs->access_token().value_or("")) << c.what;
    EXPECT_EQ(reloaded->refresh_token().value_or(""), cs->refresh_token().value_or("")) << c.what;
  }
  EXPECT_TRUE(elsewhere.requests().empty());
}

// Only the refresh address itself speaks for the token: a same-origin redirect that ends on a 401
// (a proxy's login page, a moved route) leaves the pair for a later try.
TEST_F(CredstoreTest, ARedirectToA401DoesNotSignOut) {
  server.script({{302, "", {{"Location", "/api/elsewhere/"}}, {}, {}},
                 answer(401, R"({"detail": "Authentication credentials were not provided."})")});
  const auto cs = make();
  cs->save_tokens(access_expiring_at(NOW - 10), "R1");
  EXPECT_FALSE(cs->refresh_if_needed());
  EXPECT_EQ(cs->refresh_token().value_or(""), "R1");
  // Two requests show that the redirect was followed. The 401 and its JSON body would have cleared
  // the pair had they come from the refresh address itself.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].target, "/api/elsewhere/");
}

// A server or proxy may still quote a token that a refresh replaced; it stays masked.
TEST_F(CredstoreTest, TokensReplacedByARefreshStayMasked) {
  const std::string old_access = access_expiring_at(NOW - 10);
  const std::string issued = access_expiring_at(NOW + 3600);
  server.script({answer(200, R"({"access": ")" + issued + R"(", "refresh": "R-rotated"})")});
  const auto cs = make();
  cs->save_tokens(old_access, "R-before-rotation");
  ASSERT_TRUE(cs->refresh_if_needed());
  // The test writes this line itself, with all four tokens in it, so the masking has to happen in
  // the logger and not in the manager's own messages.
  TARN_LOG_WARN("old {} R-before-rotation, new {} R-rotated", old_access, issued);
  EXPECT_TRUE(cap.contains("old *** ***, new *** ***"));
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
                                          StoreFolders{home.path(), home.path()}, "linux",
                                          [this] { return now.load(); });
    cs->set_timeouts(300ms, 300ms);
    cs->save_tokens(stale, "R1-refresh");
    cap.clear();
    // The wide answer is within the limits and refreshes as usual, which shows that the other two
    // fail for their shape and not for their content. Those leave the stale token in place.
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

TEST_F(CredstoreTest, AFailedRefreshIsNotRetriedUntilAShortBackOffHasPassed) {
  server.set_fallback(ScriptedAnswer::hang());
  const auto cs = make();
  cs->save_tokens(access_expiring_at(NOW - 1), "R1");
  EXPECT_FALSE(cs->refresh_if_needed());
  // The clock has not moved, so this call falls into the back-off and gives false without a
  // request. So does the next one, a single second before the end, and the count stays at 1.
  EXPECT_FALSE(cs->refresh_if_needed());
  now += REFRESH_BACKOFF_SECONDS - 1;
  EXPECT_FALSE(cs->refresh_if_needed());
  EXPECT_EQ(server.requests().size(), 1u);
  // The back-off is over once exactly REFRESH_BACKOFF_SECONDS have passed, not a second later.
  now += 1;
  server.set_fallback(answer(200, R"({"access": ")" + access_expiring_at(NOW + 3600) + R"("})"));
  EXPECT_TRUE(cs->refresh_if_needed());
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(cs->refresh_token(), "R1");

  // A sign-in ends the back-off at once.
  server.set_fallback(ScriptedAnswer::hang());
  // The token just issued lasts 3600 seconds from NOW, so 4000 more make it stale. The refresh
  // that follows hangs and starts a new back-off.
  now += 4000;
  EXPECT_FALSE(cs->refresh_if_needed());
  cs->save_tokens(access_expiring_at(NOW - 1), "R2");
  server.set_fallback(answer(200, R"({"access": ")" + access_expiring_at(NOW + 7200) + R"("})"));
  EXPECT_TRUE(cs->refresh_if_needed());
  // Two requests from the first half, one that hung and one after the new sign-in. The clock did
  // not move between the last two, so only the save can have ended the back-off.
  EXPECT_EQ(server.requests().size(), 4u);
}

// The callers of a refused refresh never wait for the logout notice, and a sign-in made while the
// notice is out is not wiped by it.
TEST_F(CredstoreTest, TheLogoutNoticeOfARefusalIsNotWaitedForAndWipesNoNewerSignIn) {
  // The delay of 100 ms gives the four callers time to meet while the one refresh is still out.
  server.script({{401, R"({"detail": "Token is invalid"})", {}, 100ms, {}}});
  server.set_fallback(ScriptedAnswer::hang());  // the logout notice
  const auto cs = make();
  // Far longer limits than the usual 300 ms, so that the notice is still out when the checks below
  // run.
  cs->set_timeouts(2000ms, 60s);
  cs->save_tokens(access_expiring_at(NOW - 1), "R1");
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) callers.emplace_back([&] { cs->refresh_if_needed(); });
  // Waits for the second request, the notice. By then the refusal has been dealt with, so the
  // sign-in below cannot be mistaken for the refused pair.
  for (int i = 0; i < 1000 && server.requests().size() < 2; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].target, "/api/logout/");
  cs->save_tokens(access_expiring_at(NOW + 3600), "R2");  // a sign-in while the notice is out
  // The joins return although the notice is never answered, which is the proof that no caller
  // waits for it.
  for (auto& t : callers) t.join();
  EXPECT_FALSE(cap.contains("Logout notification failed")) << "the notice is still out";

  // Stopping the client makes the notice fail, and its failure is handled after the new sign-in.
  // The checks below show that this handling does not touch the newer pair.
  http->stop();  // ends the notice
  EXPECT_TRUE(logged_soon("ERROR Logout notification failed: HTTP client stopped"));
  EXPECT_EQ(cs->access_token(), access_expiring_at(NOW + 3600));
  EXPECT_EQ(cs->refresh_token(), "R2");
  // Four callers led to one refresh and one notice, not to one of each per caller.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CredstoreTest, LogoutClearsAtOnceAndTellsTheServerWithoutWaiting) {
  struct Case {
    ScriptedAnswer reply;
    std::string line;
  };
  // The outcomes differ only in the log line. Whatever the server answers, or if it does not
  // answer, the local pair is gone.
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
    // Checked before the wait for the log line, since the pair must be empty as soon as logout
    // returns and not when the server has answered.
    EXPECT_EQ(cs->access_token(), "");
    EXPECT_EQ(cs->refresh_token(), "");
    EXPECT_TRUE(logged_soon(c.line)) << c.line;
  }
  EXPECT_EQ(server.requests().back().target, "/api/logout/");
  EXPECT_EQ(server.requests().back().body, R"({"refresh": "R1"})");
  const auto sent = server.requests().size();
  // The pair is already cleared, so this second logout has no refresh token to send.
  cs->logout();
  EXPECT_EQ(server.requests().size(), sent) << "no refresh token, no request";
}

TEST_F(CredstoreTest, ConcurrentCallersShareOneRefresh) {
  struct Case {
    ScriptedAnswer reply;
    bool result;
  };
  // The delay of 200 ms keeps the first request out while the other threads arrive. A thread that
  // comes late still sends nothing: after the 200 it finds a fresh token, and after the 503 it
  // falls into the back-off. That is why the count of one holds in both cases.
  const Case cases[] = {
      {{200, R"({"access": ")" + access_expiring_at(NOW + 3600) + R"("})", {}, 200ms, {}}, true},
      {{503, "", {}, 200ms, {}}, false},
  };
  for (const auto& c : cases) {
    LoopbackServer one;
    one.set_fallback(c.reply);
    Credstore cs(one.url("/api"), http, StoreFolders{home.path(), home.path()}, "linux",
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
  // The save that came last in memory must also be the last one on disk; otherwise a restart would
  // bring back an older pair.
  EXPECT_EQ(make()->access_token(), cs->access_token());
}

// Whatever line a token lands in (a server's message, a library's text), it is masked while the
// manager holds it, and still once given up, should a server echo it.
TEST_F(CredstoreTest, TheHeldPairIsMaskedInEveryLogLine) {
  const std::string access = access_expiring_at(NOW + 600);
  const auto cs = make();
  cs->save_tokens(access, "R-held-refresh");
  // The token stands in the middle of a longer message, so masking has to find it inside the text
  // and not only as a whole argument.
  TARN_LOG_WARN("server detail: token {} and R-held-refresh rejected", access);
  EXPECT_TRUE(cap.contains("server detail: token *** and *** rejected"));
  cs->clear_tokens();
  cap.clear();
  TARN_LOG_WARN("old: R-held-refresh");
  EXPECT_TRUE(cap.contains("old: ***"));
}

TEST_F(CredstoreTest, NoTokenEverReachesTheLog) {
  const std::string access = access_expiring_at(NOW - 1);
  const std::string issued = access_expiring_at(NOW + 3600);
  // The answers in order: a failure that quotes the first pair, a success that rotates it, a
  // refusal that quotes the new pair, and the reply to the logout notice. Old and new tokens thus
  // both reach the code that logs server answers.
  server.script({answer(500, "echo " + access + " R-secret"),
                 answer(200, R"({"access": ")" + issued + R"(", "refresh": "R-rotated"})"),
                 answer(401, R"({"detail": "R-rotated )" + issued + R"("})"), answer(200, "")});
  const auto cs = make();
  cs->save_tokens(access, "R-secret");
  cs->refresh_if_needed();
  // Moves exactly to the end of the back-off after the 500, so the second refresh is sent.
  now += REFRESH_BACKOFF_SECONDS;
  cs->refresh_if_needed();
  // Goes past the 3600 seconds of the issued token, so that a third refresh is due.
  now += 4000;
  cs->refresh_if_needed();
  EXPECT_TRUE(logged_soon("INFO Server acknowledged logout."));
  EXPECT_EQ(server.requests().size(), 4u);
  // Without this check an empty log would pass the loop below with nothing looked at.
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
