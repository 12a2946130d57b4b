// The start checks over the real HTTP layer against the fake game server: answering, refusing,
// hanging and sending junk.
#include <tarnwick/shell/health_probe.h>
#include <tarnwick/shell/version_check.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using testsupport::FakeGameServer;
using testsupport::ScriptedReply;

// Each test gets its own running server and a client. `send` is built from `client`, so `client`
// must stay declared before it: members are initialised in the order of their declaration.
class StartChecksFakeServerTest : public ::testing::Test {
 protected:
  // A start that returns 0 ends the test here, before its address is used.
  void SetUp() override { ASSERT_NE(server.start(), 0); }

  // Built anew on each call, and only after SetUp, because the URLs come from the running server.
  // The app version "0.9" differs from the "1.0.0" the server gives when unscripted, so the
  // default path produces a notice. The 400 ms probe limit keeps the hanging case short.
  tarnwick::shell::StartChecksInput input() const {
    tarnwick::shell::StartChecksInput in;
    in.site_base = server.base_url();
    in.api_base = server.api_base_url();
    in.version_url = server.base_url() + "/version/";
    in.app_version = "0.9";
    in.language = "ENG";
    in.install_meta = nlohmann::ordered_json{{"install_id", "abc"}, {"platform", "linux"}};
    in.probe_timeout = std::chrono::milliseconds(400);
    return in;
  }

  FakeGameServer server;
  services::http::HttpClient client;
  tarnwick::shell::HttpSend send = tarnwick::shell::send_through(client);
};

TEST_F(StartChecksFakeServerTest, AnsweringServerGetsTheVersionCheckAndThePing) {
  testsupport::LogCapture cap;
  const auto result = tarnwick::shell::run_start_checks(send, input());
  EXPECT_TRUE(result.connected);
  EXPECT_EQ(result.app_version_msg,
            "Current version 0.9. A new version 1.0.0 is available, download at the website.");
  EXPECT_EQ(result.ping, tarnwick::shell::PingOutcome::accepted);
  const auto ping = server.last_request_to("/api/ping/");
  ASSERT_TRUE(ping);
  // Compares parsed JSON, so the spacing of the sent text does not matter.
  EXPECT_EQ(ping->json(), *input().install_meta);
}

TEST_F(StartChecksFakeServerTest, JunkAndRefusalsAreOffline) {
  struct Case {
    const char* name;
    ScriptedReply health;
  };
  // Neither half of a good answer is enough: the HTML page and the list come with status 200, and
  // the 503 carries the right body.
  const std::vector<Case> cases = {
      {"captive portal page", ScriptedReply::html(200, "<html>Log in to the wifi</html>")},
      {"JSON list", ScriptedReply::json(200, nlohmann::ordered_json::array({"status", "ok"}))},
      {"server error", ScriptedReply::json(503, {{"status", "ok"}})},
      {"closed without an answer", ScriptedReply::close()},
      {"hanging", ScriptedReply::hang()},
  };
  for (const auto& c : cases) {
    // Scripts and recorded requests are cleared for each row, so the counts below belong to this
    // row alone.
    server.clear_scripts();
    server.clear_requests();
    server.script("GET", "/health/", c.health);
    const auto result = tarnwick::shell::run_start_checks(send, input());
    EXPECT_FALSE(result.connected) << c.name;
    // Nothing after the failed probe (Qt may send the probe twice when the server just closes).
    EXPECT_EQ(server.requests_to("/version/").size(), 0u) << c.name;
    EXPECT_EQ(server.requests_to("/api/ping/").size(), 0u) << c.name;
  }
  // Holds the whole base URL, read while the server still runs; after the stop the probe goes to
  // an address where this server no longer listens.
  const auto port = server.base_url();
  server.stop();
  EXPECT_FALSE(tarnwick::shell::is_connected(send, port, std::chrono::milliseconds(400)));
}

TEST_F(StartChecksFakeServerTest, FailedVersionCheckStillPingsAndARefusedPingIsLogged) {
  // A 502 here gives no version and no notice, yet the ping must still go out.
  server.script("GET", "/version/", ScriptedReply::html(502));
  server.script("POST", "/api/ping/", ScriptedReply::html(500, "oops"));
  testsupport::LogCapture cap;
  const auto result = tarnwick::shell::run_start_checks(send, input());
  EXPECT_TRUE(result.connected);
  EXPECT_FALSE(result.app_version_msg);
  EXPECT_EQ(result.ping, tarnwick::shell::PingOutcome::refused);
  EXPECT_TRUE(cap.contains("Version check failed."));
  // The log tells the size of the "oops" body instead of quoting it.
  EXPECT_TRUE(cap.contains("Failed to Ping install meta: 500 <4 bytes, not JSON>"));
}

}  // namespace
