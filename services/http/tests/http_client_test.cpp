#include <services/http/http_client.h>
#include <services/http/tests/loopback_server.h>
#include <services/http/tests/tls_test_server.h>
#include <testsupport/endless/endless_answer_server.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <thread>
#include <vector>

namespace services::http {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;
using namespace std::chrono_literals;

TEST(HttpClient, SendsTheRequestAndReturnsAnyStatus) {
  struct Case {
    ScriptedAnswer answer;
    int status;
    bool ok;
  };
  const Case cases[] = {
      {{200, R"({"a": 1})", {{"X-Extra", "yes"}, {"Set-Cookie", "sid=1; Path=/"}}, {}, {}},
       200,
       true},
      {{205, "", {}, {}, {}}, 205, true},
      {{401, R"({"detail": "no"})", {}, {}, {}}, 401, false},
      {{404, "missing", {}, {}, {}}, 404, false},
      {{400, "bad", {}, {}, {}}, 400, false},
      {{503, "busy", {}, {}, {}}, 503, false},
  };
  LoopbackServer server;
  HttpClient client;
  for (const auto& c : cases) {
    server.script({c.answer});
    const Response r = client.send({"POST",
                                    server.url("/api/thing/?page=2"),
                                    {{"Content-Type", "application/json"}, {"X-Device-ID", "d1"}},
                                    R"({"k": "v"})",
                                    2s});
    EXPECT_TRUE(r.answered()) << c.status;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.ok(), c.ok);
    EXPECT_EQ(r.body, c.answer.body);
    if (!c.answer.headers.empty()) {
      EXPECT_EQ(r.header("x-EXTRA"), "yes");
    }
  }
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/api/thing/?page=2");
  EXPECT_EQ(seen[0].header("content-type"), "application/json");
  EXPECT_EQ(seen[0].header("X-Device-ID"), "d1");
  EXPECT_EQ(seen[0].body, R"({"k": "v"})");
  // The cookie set by the first answer is not sent back: every call stands alone.
  EXPECT_EQ(seen[1].header("Cookie"), "");
}

TEST(HttpClient, FailuresComeBackAsStatusZero) {
  LoopbackServer server;
  HttpClient client;

  server.set_fallback(ScriptedAnswer::hang());
  const Response hung = client.send({"GET", server.url("/slow"), {}, {}, 200ms});
  EXPECT_EQ(hung.failure, Failure::timeout);
  EXPECT_EQ(hung.status, 0);

  server.set_fallback({200, "late", {}, 3s, {}});
  EXPECT_EQ(client.send({"GET", server.url("/late"), {}, {}, 200ms}).failure, Failure::timeout);

  // Qt retries a connection closed before any answer, so every attempt is closed.
  server.set_fallback(ScriptedAnswer::close());
  const Response closed = client.send({"GET", server.url("/closed"), {}, {}, 2s});
  EXPECT_EQ(closed.failure, Failure::network);
  EXPECT_EQ(closed.status, 0);
  EXPECT_FALSE(closed.error.empty());

  // A port with nothing listening on it.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  ::close(fd);
  const Response refused =
      client.send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, {}, 2s});
  EXPECT_EQ(refused.failure, Failure::network);
}

TEST(HttpClient, RefusesPlainHttpOffLoopbackAndUnsafeRedirects) {
  LoopbackServer server;
  HttpClient client;
  const Response plain = client.send({"GET", "http://tarnwick.example/api/", {}, {}, 2s});
  EXPECT_EQ(plain.failure, Failure::bad_request);

  server.script({{302, "", {{"Location", "http://tarnwick.example/steal"}}, {}, {}}});
  const Response redirected = client.send({"GET", server.url("/moved"), {}, {}, 2s});
  EXPECT_EQ(redirected.failure, Failure::bad_request);

  server.script(
      {{302, "", {{"Location", server.url("/here")}}, {}, {}}, {200, "here", {}, {}, {}}});
  const Response followed = client.send({"GET", server.url("/moved"), {}, {}, 2s});
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "here");
}

// Another port of the same machine is another origin: it gets neither the token nor the password,
// and its answer is never taken for the server's.
TEST(HttpClient, ARedirectToAnotherOriginEndsTheCallWithoutSendingAnything) {
  testsupport::LogCapture cap;
  LoopbackServer server;
  LoopbackServer other;
  other.set_fallback({200, R"({"access_token": "planted"})", {}, {}, {}});
  HttpClient client;
  for (const int status : {301, 302, 303, 307, 308}) {
    server.script({{status, "", {{"Location", other.url("/api/login/")}}, {}, {}}});
    const Response r = client.send({"POST",
                                    server.url("/api/login/"),
                                    {{"Authorization", "Bearer header-secret"}},
                                    R"({"password": "body-secret"})",
                                    2s});
    EXPECT_EQ(r.failure, Failure::bad_request) << status;
    EXPECT_EQ(r.body, "") << status;
  }
  EXPECT_TRUE(other.requests().empty());
  const std::string origin = other.url("/");
  EXPECT_TRUE(cap.contains("redirect to another host refused (" +
                           origin.substr(0, origin.size() - 1) + ")"));
}

// Qt sends a request again when its connection closes before an answer. A repeated POST spends a
// rotated refresh token twice or saves progress twice, so only the idempotent methods are retried.
TEST(HttpClient, AChainOfSameOriginRedirectsIsFollowedHopByHop) {
  LoopbackServer server;
  HttpClient client;
  server.route("/moved", {302, "", {{"Location", "/a"}}, {}, {}});
  server.route("/a", {301, "", {{"Location", server.url("/b")}}, {}, {}});
  server.route("/b", {307, "", {{"Location", "/c"}}, {}, {}});
  server.route("/c", {200, "here", {}, {}, {}});
  const Response r = client.send({"GET", server.url("/moved"), {}, {}, 5s});
  EXPECT_EQ(r.status, 200) << r.error;
  EXPECT_EQ(r.body, "here");
  EXPECT_TRUE(r.redirected);
  // Qt may send a GET again after its connection drops (on a busy machine it does), so a hop may
  // repeat once, even after the next; a follow run once per hop so far would send the third
  // hop's target three times.
  std::vector<std::string> hops;
  std::map<std::string, int> sent;
  for (const auto& request : server.requests()) {
    if (sent[request.target]++ == 0) hops.push_back(request.target);
  }
  EXPECT_EQ(hops, (std::vector<std::string>{"/moved", "/a", "/b", "/c"}));
  for (const auto& [target, times] : sent) EXPECT_LE(times, 2) << target;
}

TEST(HttpClient, ASameOriginRedirectLoopEndsAsAClearError) {
  LoopbackServer server;
  HttpClient client;
  server.set_fallback({302, {}, {{"Location", "/loop"}}, {}, {}});
  const Response r = client.send({"GET", server.url("/loop"), {}, {}, 5s});
  EXPECT_FALSE(r.answered());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.failure, Failure::network);
  EXPECT_EQ(r.error, "too many redirects");
}

TEST(HttpClient, ARequestThatIsNotIdempotentIsSentOnceWhenTheConnectionCloses) {
  for (const char* method : {"POST", "PATCH", "PUT", "DELETE"}) {
    LoopbackServer server;
    HttpClient client;
    server.set_fallback(ScriptedAnswer::close());
    const Response closed = client.send({method, server.url("/api/token/refresh/"), {}, "{}", 2s});
    EXPECT_EQ(closed.failure, Failure::network) << method;
    EXPECT_EQ(server.requests().size(), 1u) << method;
  }
}

// A request that is not idempotent follows another on the connection that has just answered,
// so a sign-in and the calls after it pay one handshake; each is still sent once.
TEST(HttpClient, RequestsThatAreNotIdempotentReuseAConnectionThatHasJustAnswered) {
  LoopbackServer server;
  server.keep_alive();
  server.set_fallback({200, "{}", {}, {}, {}});
  HttpClient client;
  for (const char* method : {"POST", "PATCH", "PUT", "DELETE", "POST"}) {
    EXPECT_EQ(client.send({method, server.url("/api/any/"), {}, "{}", 2s}).status, 200) << method;
  }
  EXPECT_EQ(server.requests().size(), 5u);
  EXPECT_EQ(server.connections(), 1u);
  for (const auto& request : server.requests()) EXPECT_NE(request.header("Connection"), "close");
}

// A server that closes an idle connection (its keep-alive time-out) does not fail the next
// once-only request: it goes, once, on a new connection.
TEST(HttpClient, ARequestThatIsNotIdempotentAfterTheServerClosedItsConnectionGoesOnANewOne) {
  LoopbackServer server;
  server.keep_alive();
  ScriptedAnswer closing{200, "{}", {}, {}, {}};
  closing.then_close = true;
  server.script({closing});
  server.set_fallback({201, "{}", {}, {}, {}});
  HttpClient client;
  EXPECT_EQ(client.send({"POST", server.url("/api/login/"), {}, "{}", 2s}).status, 200);
  // The server's close reaches the client while the connection is idle.
  std::this_thread::sleep_for(300ms);
  const Response next = client.send({"POST", server.url("/api/token/refresh/"), {}, "{}", 2s});
  EXPECT_EQ(next.status, 201) << next.error;
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.connections(), 2u);
}

TEST(HttpClient, AnAnswerOverTheSizeCapFails) {
  LoopbackServer server;
  HttpClient client;
  server.set_fallback({200, std::string(5000, 'x'), {}, {}, {}});
  Request capped{"GET", server.url("/big"), {}, {}, 2s};
  capped.max_body_bytes = 4096;
  const Response big = client.send(capped);
  EXPECT_EQ(big.failure, Failure::too_large);
  EXPECT_EQ(big.body, "");
  capped.max_body_bytes = 5000;
  EXPECT_EQ(client.send(capped).body.size(), 5000u);
}

// Waits, up to `deadline`, until `done` holds.
template <typename Done>
bool wait_until(Done done, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
  return done();
}

// A hostile server streams its answer without end while the client's worker is busy with another
// answer: Qt's network thread must not take the stream from the socket meanwhile, whether it came
// at once, after a redirect, or to a once-only request, so the client stops it a little past the
// cap.
TEST(HttpClient, AStreamedAnswerWaitsInTheSocketWhileTheClientIsBehind) {
  constexpr std::size_t CAP = 4 * 1024 * 1024;
  constexpr std::size_t OVERRUN = 4 * CAP;
  struct Case {
    const char* method;
    int redirects;
  };
  LoopbackServer other;
  for (const Case c : {Case{"GET", 0}, Case{"GET", 2}, Case{"POST", 0}}) {
    testsupport::EndlessAnswerServer hostile({1024 * CAP, true, "", c.redirects});
    // Before the client: an early return stops it while what its callbacks fill still lives.
    std::promise<Response> streamed;
    std::promise<void> released;
    HttpClient client;
    Request capped{c.method, hostile.url("/health/"), {}, "{}", 60s};
    capped.max_body_bytes = CAP;
    client.send_async(capped, [&](Response r) { streamed.set_value(std::move(r)); });
    ASSERT_TRUE(wait_until([&] { return hostile.sent() > 0; }, 30s));
    // The worker answers this call, then stays in its handler until the stream is held back or
    // has run far past the cap.
    client.send_async({"GET", other.url("/"), {}, {}, 30s}, [&](Response) {
      wait_until([&] { return hostile.held_back() || hostile.sent() > OVERRUN; }, 20s);
      released.set_value();
    });
    released.get_future().wait();
    EXPECT_EQ(streamed.get_future().get().failure, Failure::too_large);
    ASSERT_TRUE(hostile.wait_until_streamed(30s));
    EXPECT_LT(hostile.sent(), OVERRUN) << c.method << " after " << c.redirects << " redirects";
  }
}

std::string write_bundle(const std::string& name, const std::string& pem) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << pem;
  return path;
}

TEST(HttpClient, VerifiesTheServerAgainstTheCaBundle) {
  testing::TlsTestServer server;
  testing::TlsTestServer stranger;
  const std::string own = write_bundle("tarnwick-own-ca.pem", server.certificate_pem());
  const std::string other = write_bundle("tarnwick-other-ca.pem", stranger.certificate_pem());

  HttpClient trusting({own});
  const Response ok = trusting.send({"GET", server.url("/health/"), {}, {}, 5s});
  EXPECT_EQ(ok.status, 200) << ok.error;
  EXPECT_EQ(ok.body, "ok");

  // The system's CAs and a bundle of another certificate both refuse the server.
  HttpClient system_cas;
  EXPECT_EQ(system_cas.send({"GET", server.url("/"), {}, {}, 5s}).failure, Failure::tls);
  HttpClient wrong({other});
  EXPECT_EQ(wrong.send({"GET", server.url("/"), {}, {}, 5s}).failure, Failure::tls);
  // The bundle can be set later, for every following call.
  wrong.set_ca_bundle(own);
  EXPECT_EQ(wrong.send({"GET", server.url("/"), {}, {}, 5s}).status, 200);
  std::remove(own.c_str());
  std::remove(other.c_str());
}

TEST(HttpClient, AnUnreadableCaBundleFailsHttpsInsteadOfTrustingTheSystem) {
  HttpClient client({"/nonexistent/ca.pem"});
  const Response r = client.send({"GET", "https://127.0.0.1:1/", {}, {}, 2s});
  EXPECT_EQ(r.failure, Failure::tls);
}

// A plain-http call (the loopback servers of development and tests) needs no certificate, so a
// bundle that holds none does not fail it, and the bundle is not even read for it.
TEST(HttpClient, APlainHttpCallDoesNotDependOnTheCaBundle) {
  LoopbackServer server;
  server.set_fallback({200, "ok", {}, {}, {}});
  const std::string empty = write_bundle("tarnwick-empty-ca.pem", "");
  HttpClient client({empty});
  const Response r = client.send({"GET", server.url("/health/"), {}, {}, 5s});
  EXPECT_EQ(r.status, 200) << r.error;
  EXPECT_EQ(client.send({"GET", "https://127.0.0.1:1/", {}, {}, 2s}).failure, Failure::tls)
      << "an https call still needs the bundle's certificates";
  std::remove(empty.c_str());
}

TEST(HttpClient, ServesManyThreadsAtOnce) {
  LoopbackServer server;
  server.set_fallback({200, "ok", {}, 20ms, {}});
  HttpClient client;
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 12; ++i) {
    threads.emplace_back([&] {
      if (client.send({"GET", server.url("/n"), {}, {}, 5s}).body == "ok") ++good;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(good, 12);
}

TEST(HttpClient, StopEndsEveryCallInFlightAtOnceAndRefusesLaterOnes) {
  LoopbackServer server;
  server.set_fallback(ScriptedAnswer::hang());
  HttpClient client;
  std::vector<Response> seen(3);
  std::vector<std::thread> callers;
  for (auto& r : seen) {
    callers.emplace_back([&client, &server, &r] {
      r = client.send({"GET", server.url("/hang"), {}, {}, 60s});
    });
  }
  std::promise<Response> async_answer;
  client.send_async({"POST", server.url("/logout/"), {}, "{}", 60s},
                    [&](Response r) { async_answer.set_value(std::move(r)); });
  while (server.requests().size() < 4) std::this_thread::sleep_for(5ms);
  client.stop();
  for (auto& t : callers) t.join();
  for (const auto& r : seen) {
    EXPECT_EQ(r.failure, Failure::stopped);
    EXPECT_EQ(r.error, "HTTP client stopped");
  }
  EXPECT_EQ(async_answer.get_future().get().failure, Failure::stopped);
  EXPECT_EQ(client.send({"GET", server.url("/"), {}, {}, 60s}).failure, Failure::stopped);
  client.stop();
}

TEST(HttpClient, DestroyingTheClientAnswersCallsInFlight) {
  LoopbackServer server;
  server.set_fallback(ScriptedAnswer::hang());
  Response seen;
  std::thread caller;
  {
    HttpClient client;
    caller = std::thread([&] { seen = client.send({"GET", server.url("/hang"), {}, {}, 60s}); });
    while (server.requests().empty()) std::this_thread::sleep_for(5ms);
  }
  caller.join();
  EXPECT_EQ(seen.failure, Failure::stopped);
}

TEST(HttpClient, SendAsyncDeliversOnceWithoutBlockingTheCaller) {
  LoopbackServer server;
  server.set_fallback({205, "", {}, 50ms, {}});
  HttpClient client;
  std::promise<Response> answered;
  client.send_async({"POST", server.url("/logout/"), {}, R"({"refresh": "R"})", 2s},
                    [&](Response r) { answered.set_value(std::move(r)); });
  EXPECT_EQ(answered.get_future().get().status, 205);
  std::promise<Response> refused;
  client.send_async({"GET", "http://tarnwick.example/", {}, {}, 2s},
                    [&](Response r) { refused.set_value(std::move(r)); });
  EXPECT_EQ(refused.get_future().get().failure, Failure::bad_request);
}

TEST(HttpClient, LogsNeitherQueryNorHeadersNorBody) {
  testsupport::LogCapture cap;
  LoopbackServer server;
  HttpClient client;
  server.script({{200, "answer-secret", {}, {}, {}}});
  client.send({"POST",
               server.url("/api/login/?code=query-secret"),
               {{"Authorization", "Bearer header-secret"}},
               "body-secret",
               2s});
  server.set_fallback(ScriptedAnswer::hang());
  client.send({"GET", server.url("/api/x/?code=query-secret"), {}, {}, 100ms});
  EXPECT_TRUE(cap.contains("POST /api/login/ -> 200"));
  EXPECT_TRUE(cap.contains("GET /api/x/ failed: timed out"));
  for (const auto& line : cap.lines()) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace services::http
