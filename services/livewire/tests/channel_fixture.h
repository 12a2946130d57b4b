// The channel tests' fixture: the fake game server with both channels, one signed-in account, an
// API client, a virtual clock for the channel threads and one for the GUI thread, whose deliveries
// the test runs while it waits for what it expects.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/backendlink/tests/memory_tokens.h>
#include <services/livewire/presence_manager.h>
#include <services/livewire/table_manager.h>
#include <services/livewire/tests/virtual_channel_clock.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace livewire::testing {

using testsupport::ChannelScript;
using testsupport::FakeChannel;

inline constexpr std::chrono::milliseconds LIMIT{10000};
inline constexpr std::int64_t FIXED_UNIX_SECONDS = 1700000000;

class ChannelFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Settings on the virtual channel clock and a fixed "ts".
  ChannelSetup setup() const;
  // Options whose callbacks record into the vectors below.
  PresenceOptions presence_options();
  TableOptions table_options();
  std::unique_ptr<PresenceWebSocketManager> presence(PresenceOptions options);
  std::unique_ptr<PresenceWebSocketManager> presence() { return presence(presence_options()); }
  std::unique_ptr<GameTableWebSocketManager> table(TableOptions options,
                                                   const std::string& table_id = "42");
  std::unique_ptr<GameTableWebSocketManager> table() { return table(table_options()); }

  // Runs the GUI thread's deliveries until `done` holds; false when it did not within LIMIT.
  bool deliver_until(const std::function<bool()>& done);
  // Until the status list ends with `status` (delivered `count` times in all).
  bool deliver_status(const std::string& status, std::size_t count = 1);
  std::size_t count_of(const std::string& status) const;
  // Until the manager's channel thread has ended.
  template <class Manager>
  bool ended(const Manager& manager) {
    return deliver_until([&] { return !manager.is_thread_alive(); });
  }

  testsupport::VirtualClock gui;  // installed before any channel delivers
  testsupport::FakeGameServer server;
  std::unique_ptr<testsupport::FakeChannels> channels;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  backendlink::testing::MemoryTokens tokens;
  std::unique_ptr<backendlink::Backendlink> api;
  std::shared_ptr<VirtualChannelClock> clock = std::make_shared<VirtualChannelClock>();
  int user_id = 0;

  std::vector<std::string> statuses;
  std::vector<PresenceEvent> presence_events;
  std::vector<GameTableEvent> table_events;
  std::vector<std::pair<std::string, int>> kicks;
};

// A base URL where nothing listens.
std::string unreachable_api_base();

}  // namespace livewire::testing
