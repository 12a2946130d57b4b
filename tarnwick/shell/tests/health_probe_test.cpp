/*
 * Checks the server probe and the set-up of the CA bundle variable, two steps that must turn a
 * failure into a plain result instead of letting an exception out. Probe cases send scripted
 * replies through a sender and compare one boolean. Bundle cases compare the environment as a
 * whole before and after the call.
 */
#include <tarnwick/shell/health_probe.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace {

using services::http::Failure;
using tarnwick::shell::ScriptedEnvironment;
using tarnwick::shell::testing::ScriptedSend;

TEST(IsConnected, OnlyA200WithStatusOkCounts) {
  struct Case {
    int status;
    std::string body;
    bool expected;
  };
  // The body must be a JSON object whose status is exactly the string "ok". Extra members are
  // accepted, while "OK", the number 1 and an array are not. The last two bodies do hold a valid
  // status, so it is the 100,000 nested arrays or the 100,000 characters of padding that must get
  // them refused.
  const std::vector<Case> cases = {
      {200, R"({"status": "ok"})", true},
      {200, R"({"status": "ok", "db": "up"})", true},
      {200, R"({"status": "OK"})", false},
      {200, R"({"state": "ok"})", false},
      {200, R"({"status": 1})", false},
      {200, R"(["status", "ok"])", false},
      {200, "<html>Sign in to the hotel wifi</html>", false},
      {200, "", false},
      {503, R"({"status": "ok"})", false},
      {204, R"({"status": "ok"})", false},
      {200,
       R"({"status": "ok", "deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       false},
      {200, R"({"status": "ok", "pad": ")" + std::string(100000, 'x') + R"("})", false},
  };
  for (const auto& c : cases) {
    ScriptedSend send;
    send.answer("/health/", c.status, c.body);
    testsupport::LogCapture cap;
    EXPECT_EQ(tarnwick::shell::is_connected(send.sender(), "https://site.example"), c.expected)
        << c.status << " " << c.body.substr(0, 40);
    // The probe reports only through its return value, so even a refused reply leaves no log line.
    EXPECT_TRUE(cap.lines().empty());
  }
}

TEST(IsConnected, TransportFailuresAndThrowingSendersAreFalse) {
  ScriptedSend send;
  for (const auto failure : {Failure::timeout, Failure::network, Failure::tls}) {
    send.fail("/health/", failure);
    EXPECT_FALSE(tarnwick::shell::is_connected(send.sender(), "https://site.example"));
  }
  // The three failures share one sender, so its log holds three requests; the first is the one
  // that met the time-out.
  const auto request = send.requests().front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, "https://site.example/health/");
  // The calls above pass no time-out, so three seconds is the probe's default.
  EXPECT_EQ(request.timeout, std::chrono::seconds(3));
  // A sender that throws instead of returning a failed response must also give false.
  tarnwick::shell::HttpSend throwing =
      [](const services::http::Request&) -> services::http::Response {
    throw std::runtime_error("boom");
  };
  EXPECT_FALSE(tarnwick::shell::is_connected(throwing, "https://site.example"));
}

TEST(EnsureCaBundle, SetsOnlyAbsentVariables) {
  struct Case {
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
  };
  // Nothing in the program reads REQUESTS_CA_BUNDLE: it is never set, and one already there stays.
  const std::vector<Case> cases = {
      {{}, {{"SSL_CERT_FILE", "/ca.pem"}}},
      {{{"SSL_CERT_FILE", "/mine.pem"}}, {{"SSL_CERT_FILE", "/mine.pem"}}},
      {{{"REQUESTS_CA_BUNDLE", "/b"}},
       {{"SSL_CERT_FILE", "/ca.pem"}, {"REQUESTS_CA_BUNDLE", "/b"}}},
  };
  for (const auto& c : cases) {
    ScriptedEnvironment env(c.before);
    testsupport::LogCapture cap;
    tarnwick::shell::ensure_ca_bundle(env, [] { return std::string("/ca.pem"); });
    // Comparing the whole map also catches a variable set in addition to the expected one.
    EXPECT_EQ(env.values(), c.after);
    EXPECT_TRUE(cap.lines().empty());
  }
}

TEST(EnsureCaBundle, AMissingBundleWarnsAndChangesNothing) {
  ScriptedEnvironment env;
  testsupport::LogCapture cap;
  // The lookup of the bundle throws here. The exception must stop inside the call, and its text
  // must reach the single warning checked below.
  tarnwick::shell::ensure_ca_bundle(
      env, []() -> std::string { throw std::runtime_error("no CA certificate bundle found"); });
  EXPECT_TRUE(env.values().empty());
  EXPECT_EQ(cap.lines(), std::vector<std::string>{
                             "WARNING ensure_ca_bundle failed: no CA certificate bundle found"});
}

}  // namespace
