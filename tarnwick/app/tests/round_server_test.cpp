// The round's server calls through the service host: run and counted by the host, refused once
// its stop began, and given up at once by the round's stop while the server hangs.
#include <tarnwick/app/round_server.h>

#include <services/host/service_host.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <stop_token>

namespace tarnwick::app {
namespace {

using namespace std::chrono_literals;

class ServerCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0);
    folders = {dir / "home", dir / "data"};
    std::filesystem::create_directories(folders.home);
    auto host = std::make_shared<services::ServiceHost>();
    services::ClientOptions clients;
    clients.api_base_url = server.api_base_url();
    clients.platform_name = "linux";
    clients.folders = folders;
    host->start_clients(std::move(clients));
    const auto tokens = server.issue_tokens(server.add_account("li@example.org", "pw", "Li"));
    host->token_manager()->save_tokens(tokens.access, tokens.refresh);
    app.service_host = host;
  }

  // Asks the server for the profile; true when the call ran and had an answer.
  bool ask_profile(const std::stop_token& stop, bool& ran) {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    ran = RoundServer(app).call(stop, [answered](backendlink::Backendlink& api) {
      *answered = api.get_data_profile().has_value();
    });
    return answered->load();
  }

  testsupport::TempDir dir;
  credstore::StoreFolders folders;
  testsupport::FakeGameServer server;
  testsupport::VirtualClock clock;
  testsupport::LogCapture log;
  shell::AppState app;
};

TEST_F(ServerCallsTest, ACallRunsOnTheHostAndTheRoundWaitsForItsAnswer) {
  bool ran = false;
  EXPECT_TRUE(ask_profile(std::stop_token(), ran));
  EXPECT_TRUE(ran);
  EXPECT_EQ(server.requests_to("/api/dataprofile/").size(), 1u);
}

TEST_F(ServerCallsTest, WithoutAHostOrOnceItsStopBeganNothingIsSent) {
  app.service_host->stop();
  bool ran = true;
  EXPECT_FALSE(ask_profile(std::stop_token(), ran));
  EXPECT_FALSE(ran);
  app.service_host.reset();
  EXPECT_FALSE(ask_profile(std::stop_token(), ran));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(server.requests_to("/api/dataprofile/").empty());
}

TEST_F(ServerCallsTest, TheRoundsStopEndsTheWaitWhileTheServerHangs) {
  server.script("GET", "/api/dataprofile/", testsupport::ScriptedReply::hang());
  std::stop_source stop;
  auto waited = std::async(std::launch::async, [&] {
    bool ran = true;
    ask_profile(stop.get_token(), ran);
    return ran;
  });
  ASSERT_TRUE(server.wait_for_requests("/api/dataprofile/", 1, 10s));
  stop.request_stop();
  ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(waited.get());
  // The host's stop ends the hanging call; its job owns what it writes.
  EXPECT_TRUE(app.service_host->stop());
}

}  // namespace
}  // namespace tarnwick::app
