// The API client's test fixture: a fake game server on loopback, one signed-in account whose
// tokens sit in a MemoryTokens, and clients in either language; plus a base URL where nothing
// listens, for the offline paths.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/backendlink/tests/memory_tokens.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/hostile_json.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace backendlink::testing {

using testsupport::ScriptedReply;

class ApiFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // A client of the fake server in `language`, with a short time-out.
  std::unique_ptr<Backendlink> client(const std::string& language = "en");
  // A client whose base URL has nothing listening.
  std::unique_ptr<Backendlink> offline_client(const std::string& language = "en");

  // The one request that reached `path`, failing the test when there is not exactly one.
  testsupport::RecordedRequest only_request(const std::string& path) const;

  // The next answer at `path` is `answer` (a JSON object's text) in `shape`, sized for a server
  // answer's limits, as a 200 of a hostile server.
  void script_shaped(const std::string& method, const std::string& path, const std::string& answer,
                     testsupport::JsonShape shape);

  testsupport::FakeGameServer server;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  MemoryTokens tokens;
  int user_id = 0;
  testsupport::TokenPair issued;
  std::unique_ptr<Backendlink> api;                  // client("en")
  testsupport::LogCapture log{spdlog::level::info};  // above the HTTP layer's debug lines
  std::string closed_url;
};

}  // namespace backendlink::testing
