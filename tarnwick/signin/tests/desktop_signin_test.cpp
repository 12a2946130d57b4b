/*
 * Runs desktop sign-in attempts against a real loopback HTTP server and plays the browser by
 * sending requests to it. start() builds an attempt whose open_url callback captures the
 * authorization URL, and the query of that URL supplies the state and challenge that the tests
 * send back or compare. The result callback stores the record and counts its calls, so a missing
 * result can be told from a repeated one. browse() blocks for the HTTP answer, while the result is
 * awaited separately with settle_result(). Deadlines are driven by the fixture's clock.
 */
#include <tarnwick/signin/desktop_signin.h>
#include <tarnwick/signin/tests/signin_fixture.h>
#include <tarnwick/signin/url_form.h>

#include <QTcpServer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>

namespace {

using namespace tarnwick::signin;
using tarnwick::signin::testing::send_from_worker;
using tarnwick::signin::testing::SigninTest;

// A browser that follows the provider's redirect to the loopback server.
class DesktopSigninTest : public SigninTest {
 protected:
  // One attempt with what its callbacks recorded. The callbacks keep a raw pointer to this struct,
  // so it lives on the heap and its address holds when start() returns it.
  struct Attempt {
    std::unique_ptr<DesktopSignin> signin;
    std::string auth_url;
    std::map<std::string, std::string> query;  // of the authorization URL
    std::optional<Json> result;
    // Counted separately because a second record would overwrite the first in `result` without a
    // trace.
    int results = 0;
  };

  // A test passes `listen` to replace how the server starts listening, for example to make that
  // fail.
  std::unique_ptr<Attempt> start(LoopbackServer::Listen listen = {}) {
    auto a = std::make_unique<Attempt>();
    DesktopSignin::Options options;
    // Reads the flag when called instead of copying it, so a test can switch the language after
    // the start.
    options.chinese = [this] { return chinese.load(); };
    options.open_url = [raw = a.get()](const std::string& url) { raw->auth_url = url; };
    options.listen = std::move(listen);
    Attempt* raw = a.get();
    a->signin = std::make_unique<DesktopSignin>("cid.apps.googleusercontent.com",
                                                std::move(options), [raw](Json record) {
                                                  raw->result = std::move(record);
                                                  ++raw->results;
                                                });
    // Needs the URL to have been captured by the time the constructor returns. If the server
    // cannot listen, no URL is opened and the query stays empty, so at("state") would throw.
    if (!a->auth_url.empty()) a->query = parse_query(split_url(a->auth_url)->query);
    return a;
  }

  // The browser's GET of the redirect URI with `query` (blocking; the server has its own thread).
  services::http::Response browse(const Attempt& a, const std::string& path_and_query) {
    const std::string base = a.signin->redirect_uri().substr(
        0, a.signin->redirect_uri().size() - std::string("/callback").size());
    services::http::Request r;
    r.url = base + path_and_query;
    r.timeout = std::chrono::milliseconds(3000);
    return send_from_worker(*http, r);
  }

  // True when a sign-in callback server answered. A closed server's port is free again, and on a
  // shared machine another program may be listening there by now.
  static bool served(const services::http::Response& r) {
    // An answer alone proves little, so the body must also hold the heading of the callback pages.
    // The empty 400 for other paths counts as not served.
    return r.answered() && r.body.find("<h3>") != std::string::npos;
  }

  // The browser may have its page before the record reaches the callback, so tests wait here after
  // reading the page.
  bool settle_result(const Attempt& a) {
    return settle([&a] { return a.result.has_value(); });
  }

  // Atomic because the server's own thread may read it through options.chinese while the test
  // writes it.
  std::atomic<bool> chinese{false};
};

TEST_F(DesktopSigninTest, ACallbackWithTheRightStateGivesTheCodeAndItsVerifier) {
  auto a = start();
  const std::string redirect = a->signin->redirect_uri();
  EXPECT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(a->query.at("redirect_uri"), redirect);
  EXPECT_EQ(a->query.at("client_id"), "cid.apps.googleusercontent.com");

  // Requests that are not the callback get 400 and change nothing.
  for (const char* other : {"/", "/favicon.ico"}) {
    const auto r = browse(*a, other);
    EXPECT_EQ(r.status, 400) << other;
    EXPECT_EQ(r.body, "");
  }
  // The code is sent percent-encoded and must come out decoded: "4%2F0Ab" is expected back as
  // "4/0Ab".
  const auto page = browse(*a, "/callback?code=4%2F0Ab&state=" + a->query.at("state"));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("You can close this browser window now."), std::string::npos);
  EXPECT_EQ(page.header("Content-Length"), std::to_string(page.body.size()));
  ASSERT_TRUE(settle_result(*a));
  // The verifier differs from attempt to attempt, so it is taken from the result itself here. The
  // next check proves it by comparing its challenge with the one in the authorization URL.
  EXPECT_EQ(*a->result, success_result("4/0Ab", a->result->value("code_verifier", ""), redirect));
  EXPECT_EQ(pkce_challenge(a->result->value("code_verifier", "")), a->query.at("code_challenge"));

  // The decided server is closed: a reload reaches nothing and changes nothing.
  EXPECT_FALSE(served(browse(*a, "/callback?code=other&state=" + a->query.at("state"))));
  // Drained before counting, so that a late second result would show.
  drain();
  EXPECT_EQ(a->results, 1);
}

// A callback that carries the right state and still ends the attempt with an error.
struct Refusal {
  std::string query;  // "{S}": the right state
  int status;
  const char* error;
  const char* page_text;
};

// Any program on this machine can reach the loopback server: a callback without the attempt's
// state is refused and the attempt goes on waiting for the provider's redirect.
TEST_F(DesktopSigninTest, ACallbackWithoutTheAttemptsStateIsRefusedAndTheAttemptWaitsOn) {
  auto a = start();
  const std::string right = a->query.at("state");
  // The last entry is the right state with one character added, which a comparison by prefix would
  // let through.
  const std::vector<std::string> strays = {"code=c&state=wrongstatewrongstate00",
                                           "code=c",
                                           "code=c&state=",
                                           "state=&error=x",
                                           "error=%3Cscript%3E&state=forged",
                                           "error=access_denied",
                                           "code=c&state=" + right + "x"};
  for (const std::string& query : strays) {
    const auto page = browse(*a, "/callback?" + query);
    EXPECT_EQ(page.status, 400) << query;
    EXPECT_NE(page.body.find("State mismatch."), std::string::npos) << query;
  }
  drain();
  EXPECT_FALSE(a->result);
  // The refusals must not have used up the attempt, so the same state still succeeds.
  const auto page = browse(*a, "/callback?code=real&state=" + right);
  EXPECT_EQ(page.status, 200);
  ASSERT_TRUE(settle_result(*a));
  EXPECT_EQ(a->result->value("code", ""), "real");
}

TEST_F(DesktopSigninTest, ACallbackWithTheRightStateButNoCodeEndsTheAttemptWithItsError) {
  const Refusal cases[] = {
      {"state={S}", 400, "missing_code", "Missing authorization code."},
      {"error=access_denied&state={S}", 200, "access_denied", "Login canceled or failed."},
  };
  // Each case needs its own attempt, because a callback with the right state ends it.
  for (const auto& c : cases) {
    auto a = start();
    std::string query = c.query;
    if (const auto at = query.find("{S}"); at != std::string::npos)
      query.replace(at, 3, a->query.at("state"));
    const auto page = browse(*a, "/callback?" + query);
    EXPECT_EQ(page.status, c.status) << query;
    EXPECT_NE(page.body.find(c.page_text), std::string::npos) << query;
    ASSERT_TRUE(settle_result(*a)) << query;
    EXPECT_EQ(*a->result, error_result(c.error)) << query;
  }
}

TEST_F(DesktopSigninTest, ThePageSpeaksTheLanguageOfTheMomentOfTheCallback) {
  auto a = start();
  chinese = true;
  const auto page = browse(*a, "/callback?code=c&state=" + a->query.at("state"));
  EXPECT_NE(page.body.find("您现在可以关闭此浏览器窗口。"), std::string::npos);
  // Content-Length counts bytes. These Chinese characters take three bytes each in UTF-8, so a
  // count of characters would come out too small.
  const auto bytes = QString::fromStdString(page.body).toUtf8().size();
  EXPECT_EQ(page.header("Content-Length"), std::to_string(bytes));
}

TEST_F(DesktopSigninTest, OnlyGetIsServed) {
  auto a = start();
  services::http::Request r;
  r.method = "POST";
  // A GET of this URL would succeed, so the 501 can come from the method alone.
  r.url = a->signin->redirect_uri() + "?code=c&state=" + a->query.at("state");
  EXPECT_EQ(send_from_worker(*http, r).status, 501);
  drain();
  EXPECT_FALSE(a->result);
}

TEST_F(DesktopSigninTest, TheDeadlineEndsAnAttemptNobodyReturnsTo) {
  auto a = start();
  // One second short of the deadline nothing may be reported, and the next second reaches it
  // exactly. The result is asserted right after the advance, without settling.
  clock.advance(LOOPBACK_DEADLINE_SECONDS - 1);
  EXPECT_FALSE(a->result);
  clock.advance(1);
  ASSERT_TRUE(a->result);
  EXPECT_EQ(*a->result, error_result("no_code_received"));
  EXPECT_FALSE(served(browse(*a, "/callback?code=c&state=" + a->query.at("state"))));
}

TEST_F(DesktopSigninTest, ANewAttemptCancelsTheOldOne) {
  auto first = start();
  const std::string first_state = first->query.at("state");
  const std::string first_uri = first->signin->redirect_uri();
  auto second = start();
  EXPECT_NE(second->query.at("state"), first_state);
  EXPECT_NE(second->query.at("code_challenge"), first->query.at("code_challenge"));
  first->signin.reset();  // what Signin does when the user starts again
  services::http::Request r;
  r.url = first_uri + "?code=c&state=" + first_state;
  EXPECT_FALSE(served(send_from_worker(*http, r)));
  EXPECT_EQ(browse(*second, "/callback?code=c2&state=" + second->query.at("state")).status, 200);
  ASSERT_TRUE(settle_result(*second));
  EXPECT_EQ(second->result->value("code", ""), "c2");
  // Passes both deadlines: the destroyed first attempt must stay silent, and the second, already
  // decided, must not report again.
  clock.advance(LOOPBACK_DEADLINE_SECONDS + 1);
  EXPECT_EQ(first->results, 0);
  EXPECT_EQ(second->results, 1);
}

TEST_F(DesktopSigninTest, AServerThatCannotListenReportsAtOnce) {
  auto a = start([](QTcpServer&) { return false; });
  EXPECT_EQ(a->auth_url, "");  // no browser is opened
  EXPECT_EQ(a->signin->redirect_uri(), "");
  // Runs what is due without moving the time on, so the failure has to be reported with no delay.
  clock.run_due();
  ASSERT_TRUE(a->result);
  EXPECT_EQ(*a->result, error_result("loopback_unavailable"));
}

}  // namespace
