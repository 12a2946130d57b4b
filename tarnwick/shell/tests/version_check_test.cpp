/*
 * Checks the version comparison, the version fetch, the install ping and the sequence that joins
 * them, with ScriptedSend in place of the network. Table rows that send get a new ScriptedSend
 * each, so the recorded requests belong to one row. Where the whole captured log is compared, one
 * extra line fails the test.
 */
#include <tarnwick/shell/health_probe.h>
#include <tarnwick/shell/password_reset_request.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <tarnwick/shell/version_check.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using services::http::Failure;
using tarnwick::shell::PingOutcome;
using tarnwick::shell::testing::ScriptedSend;

TEST(VersionMessage, ComparesTheFirstThreePartsByTheirNumbers) {
  struct Case {
    std::string server, app;
    bool notice;
  };
  // The check is for difference, not for a higher number: server "0.9" against app "1.0" gives a
  // notice too. "1.01" equals "1.1" because leading zeros are dropped, while "1.10" and "1.9"
  // differ. A fourth part is ignored. In "1.0.0b" the third part is "0b", which is no number and
  // is compared as text with "0".
  const std::vector<Case> cases = {
      {"1.0", "1.0", false},     {"0.9", "1.0", true},      {"1.0.0", "1.0", false},
      {"1.0", "1.0.0", false},   {"2", "2.0.0", false},     {"1.0.0.7", "1.0.0", false},
      {"1.01", "1.1", false},    {"1.10", "1.9", true},     {"1.0.1", "1.0", true},
      {"1.0.0", "1.0.0b", true}, {"1.0.beta", "1.0", true},
  };
  for (const auto& c : cases) {
    testsupport::LogCapture cap;
    const auto msg = tarnwick::shell::version_message(c.server, c.app, "ENG");
    EXPECT_EQ(msg.has_value(), c.notice) << c.server << " vs " << c.app;
    if (!c.notice) {
      // Comparing the full list shows that this line is logged once and nothing else with it.
      EXPECT_EQ(cap.lines(), std::vector<std::string>{"INFO App is up to date."});
    }
  }
  EXPECT_EQ(tarnwick::shell::version_message("0.9", "1.0", "ENG"),
            "Current version 1.0. A new version 0.9 is available, download at the website.");
  // The notice shows the server's version in full, although only "1.0.1" took part in the
  // comparison.
  EXPECT_EQ(tarnwick::shell::version_message("1.0.1.7", "1.0", "CHN"),
            "当前版本1.0，有新版本 1.0.1.7 可用，请访问网站下载。");
}

TEST(FetchServerVersion, StripsTheBodyAndFailsSoftly) {
  struct Case {
    int status;
    std::string body;
    std::optional<std::string> expected;
  };
  // An answer of nothing but white space gives an empty string, which is not a failure; a bad
  // status, invalid UTF-8 or one byte too many gives no value. Of the control row, the bell, the
  // escape and the direction override go, while the printable "[31m" stays. The long row ends at
  // 32 characters: "9.", 29 nines and the ellipsis.
  const std::vector<Case> cases = {
      {200, "1.2.3\n", "1.2.3"},
      {200, " \n\t\r\n", ""},
      {500, "1.2.3", std::nullopt},
      {200, "\xff\xfe", std::nullopt},
      // Shown and logged short, without the controls that would ring or colour a terminal.
      {200, "1.2.3\a\x1b[31m\xe2\x80\xae", "1.2.3[31m"},
      {200, "9." + std::string(1000, '9'), "9." + std::string(29, '9') + "…"},
      {200, std::string(tarnwick::shell::VERSION_ANSWER_MAX_BYTES + 1, '1'), std::nullopt},
  };
  for (const auto& c : cases) {
    ScriptedSend send;
    send.answer("/version/", c.status, c.body);
    testsupport::LogCapture cap;
    EXPECT_EQ(tarnwick::shell::fetch_server_version(send.sender(), "https://s.example/version/"),
              c.expected)
        << c.status;
    // The warning must appear exactly when there is no value, so the row with the empty string
    // must not log it.
    EXPECT_EQ(cap.contains("Version check failed."), !c.expected.has_value());
  }
}

// Each start-up call reads at most what its answer can hold.
TEST(StartUpCalls, EachReadsItsAnswerUnderACap) {
  using namespace tarnwick::shell;
  // Each row wraps one call whose result is ignored; only the request it sends is checked. The 64
  // KiB caps are written as numbers, so changing the limit in the shell fails this test.
  const struct {
    const char* path;
    std::function<void(const HttpSend&)> call;
    std::size_t cap;
  } cases[] = {
      {"/health/", [](const HttpSend& s) { is_connected(s, "https://s.example"); }, 64 * 1024},
      {"/version/",
       [](const HttpSend& s) { fetch_server_version(s, "https://s.example/version/"); },
       VERSION_ANSWER_MAX_BYTES},
      {"/api/ping/",
       [](const HttpSend& s) {
         ping_install(s, "https://s.example/api", {{"id", "x"}});
       },
       64 * 1024},
      {"/auth/password-reset/",
       [](const HttpSend& s) { request_password_reset(s, "https://s.example", "a@b.c", "en"); },
       64 * 1024},
  };
  for (const auto& c : cases) {
    ScriptedSend send;
    send.answer(c.path, 200, "{}");
    c.call(send.sender());
    const auto requests = send.requests();
    // Asserted rather than expected, since the next line reads the first element.
    ASSERT_EQ(requests.size(), 1u) << c.path;
    EXPECT_EQ(requests[0].max_body_bytes, c.cap) << c.path;
  }
}

TEST(PingInstall, PostsTheRecordAndLogsEachOutcome) {
  const nlohmann::ordered_json meta = {{"install_id", "id"}, {"first_seen", "2026-01-01"}};
  struct Case {
    int status;
    Failure failure;
    PingOutcome outcome;
    std::string line;
  };
  // Only 200 counts as accepted; 201 is refused although HTTP calls it a success. "body" is the
  // four bytes in the warning, and "down" is the default error text of ScriptedSend::fail.
  const std::vector<Case> cases = {
      {200, Failure::none, PingOutcome::accepted, "INFO Install meta Pinged successfully."},
      {201, Failure::none, PingOutcome::refused,
       "WARNING Failed to Ping install meta: 201 <4 bytes, not JSON>"},
      {0, Failure::timeout, PingOutcome::failed, "ERROR Error: down"},
  };
  for (const auto& c : cases) {
    ScriptedSend send;
    if (c.failure == Failure::none)
      send.answer("/api/ping/", c.status, "body");
    else
      send.fail("/api/ping/", c.failure);
    testsupport::LogCapture cap;
    EXPECT_EQ(tarnwick::shell::ping_install(send.sender(), "https://s.example/api", meta),
              c.outcome);
    EXPECT_EQ(cap.lines(), std::vector<std::string>{c.line});
    const auto request = send.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    // The ordered JSON keeps "install_id" ahead of "first_seen", so the posted text can be
    // compared exactly.
    EXPECT_EQ(request.body, meta.dump());
    EXPECT_EQ(request.timeout, std::chrono::seconds(2));
  }
}

TEST(RunStartChecks, OrderAndShortcuts) {
  // Filled by position, so this breaks or changes meaning if the fields of StartChecksInput are
  // reordered. The probe timeout is not given and keeps its default.
  tarnwick::shell::StartChecksInput input{
      "https://s.example",   "https://s.example/api", "https://s.example/version/", "1.0", "ENG",
      {{"install_id", "id"}}};
  {
    // Nothing is scripted, so the probe gets a refused connection and must be the only request.
    ScriptedSend down;
    const auto r = tarnwick::shell::run_start_checks(down.sender(), input);
    EXPECT_FALSE(r.connected);
    EXPECT_EQ(down.paths(), std::vector<std::string>{"GET /health/"});
  }
  {
    ScriptedSend up;
    up.answer("/health/", 200, R"({"status": "ok"})");
    up.answer("/version/", 503);
    up.answer("/api/ping/", 200);
    const auto r = tarnwick::shell::run_start_checks(up.sender(), input);
    EXPECT_TRUE(r.connected);
    EXPECT_FALSE(r.app_version_msg);
    EXPECT_EQ(r.ping, PingOutcome::accepted);  // a failed version check still pings
    // The recorded order is part of the contract: probe, then version, then ping.
    EXPECT_EQ(up.paths(),
              (std::vector<std::string>{"GET /health/", "GET /version/", "POST /api/ping/"}));
  }
  {
    // The ping path is left unscripted. Its refused connection gives `failed`, but the notice
    // found before it must stay in the result.
    ScriptedSend newer;
    newer.answer("/health/", 200, R"({"status": "ok"})");
    newer.answer("/version/", 200, "1.1\n");
    const auto r = tarnwick::shell::run_start_checks(newer.sender(), input);
    EXPECT_EQ(r.app_version_msg,
              "Current version 1.0. A new version 1.1 is available, download at the website.");
    EXPECT_EQ(r.ping, PingOutcome::failed);
  }
}

}  // namespace
