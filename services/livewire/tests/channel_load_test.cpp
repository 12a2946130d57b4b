// Under load and faults (a long test, outside CI): a burst of 10,000 frames on each channel
// reaches the GUI thread once each and in order; a server that drops the connection 100 times at
// random points of its traffic finds the channel back after each back-off wait, with every queued
// frame sent once, in order.
#include <services/livewire/channel_ending.h>
#include <services/livewire/tests/channel_fixture.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>

namespace livewire::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// On the real GUI clock: deliveries run as the test thread's Qt events.
class ChannelLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0);
    channels = std::make_unique<testsupport::FakeChannels>(server);
    const auto pair = server.issue_tokens(server.add_account("load@example.com", "pw"));
    tokens.set(pair.access, pair.refresh);
    api = std::make_unique<backendlink::Backendlink>(server.api_base_url(), tokens, http, "en");
  }

  bool process_until(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 60s;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  // Sends a burst of `count` frames, each stamped as it leaves the server, and checks that each
  // reaches `received` once and in order.
  void burst(FakeChannel channel, std::vector<std::pair<int, std::int64_t>>& received) {
    constexpr std::size_t COUNT = 10000;
    received.reserve(COUNT);
    const std::int64_t start = steady_ns();
    channels->send_texts(channel, COUNT, [](std::size_t i) {
      return R"({"type":"notify","event":"card.play","seq":)" + std::to_string(i) + R"(,"t":)" +
             std::to_string(steady_ns()) + "}";
    });
    ASSERT_TRUE(process_until([&] { return received.size() >= COUNT; }));
    const std::int64_t end = steady_ns();
    ASSERT_EQ(received.size(), COUNT);
    std::vector<std::int64_t> delays;
    for (std::size_t i = 0; i < COUNT; ++i) {
      ASSERT_EQ(received[i].first, static_cast<int>(i));
      delays.push_back(received[i].second);
    }
    std::sort(delays.begin(), delays.end());
    const double seconds = static_cast<double>(end - start) / 1e9;
    std::printf(
        "%s burst: %zu frames in %.3f s, %.0f frames/s, delivery delay p50 %.2f ms, "
        "p99 %.2f ms\n",
        channel == FakeChannel::presence ? "presence" : "table", COUNT, seconds, COUNT / seconds,
        static_cast<double>(delays[COUNT / 2]) / 1e6,
        static_cast<double>(delays[COUNT * 99 / 100]) / 1e6);
  }

  testsupport::FakeGameServer server;
  std::unique_ptr<testsupport::FakeChannels> channels;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  backendlink::testing::MemoryTokens tokens;
  std::unique_ptr<backendlink::Backendlink> api;
};

template <class Event>
std::function<void(const Event&)> stamp_into(std::vector<std::pair<int, std::int64_t>>& out) {
  return [&out](const Event& e) {
    out.emplace_back(e.data->value("seq", -1), steady_ns() - e.data->value("t", std::int64_t{0}));
  };
}

TEST_F(ChannelLoadTest, ABurstOnEachChannelArrivesOnceAndInOrder) {
  std::vector<std::pair<int, std::int64_t>> presence_seen;
  std::vector<std::pair<int, std::int64_t>> table_seen;
  std::vector<std::string> statuses;
  PresenceOptions po;
  po.on_event = stamp_into<PresenceEvent>(presence_seen);
  po.on_status = [&](const std::string& s) { statuses.push_back(s); };
  PresenceWebSocketManager presence(*api, "install-1", po);
  presence.set_session_id("s-1");
  TableOptions to;
  to.on_event = stamp_into<GameTableEvent>(table_seen);
  GameTableWebSocketManager table(*api, "42", to);
  presence.start();
  table.start();
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::table, 1, 10s));
  ASSERT_TRUE(process_until([&] { return presence.is_connected() && table.is_connected(); }));
  burst(FakeChannel::presence, presence_seen);
  burst(FakeChannel::table, table_seen);
  EXPECT_EQ(statuses, (std::vector<std::string>{"connecting", "connected"}));
}

// On the virtual clocks: the back-off waits are read, not slept.
class ChannelFaultTest : public ChannelFixture {};

TEST_F(ChannelFaultTest, AHundredDropsLoseAndRepeatNoQueuedFrame) {
  constexpr int DROPS = 100;
  std::mt19937 random(20240611);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto ws = presence();
  ws->set_session_id("s-1");
  ws->start();
  ASSERT_TRUE(deliver_status("connected"));

  int sent = 0;
  const auto send_some = [&](int n) {
    for (int i = 0; i < n; ++i) ws->send_json({{"type", "move"}, {"seq", sent++}});
  };
  std::vector<double> expected_waits;
  double delay = 1.0;
  for (int drop = 1; drop <= DROPS; ++drop) {
    // Traffic both ways, then the drop at a random point of the server's own stream.
    send_some(below(6));
    ASSERT_TRUE(deliver_until(
        [&] { return static_cast<int>(channels->texts(FakeChannel::presence).size()) == sent; }));
    if (below(2) == 0) {
      ASSERT_TRUE(clock->fire_next(TimerUse::heartbeat));
    }
    const std::size_t before = presence_events.size();
    const std::size_t burst = static_cast<std::size_t>(below(40));
    const std::size_t cut = static_cast<std::size_t>(below(static_cast<int>(burst) + 1));
    channels->send_texts(FakeChannel::presence, cut, [](std::size_t i) {
      return R"({"type":"notify","n":)" + std::to_string(i) + "}";
    });
    channels->drop(FakeChannel::presence);
    ASSERT_TRUE(deliver_status("disconnected", static_cast<std::size_t>(drop)));
    // What the server sent before the drop arrived whole, once.
    ASSERT_TRUE(deliver_until([&] { return presence_events.size() >= before + cut; }));
    EXPECT_EQ(presence_events.size(), before + cut);

    // Frames given while the channel is down wait in its queue.
    send_some(below(6));
    ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, static_cast<std::size_t>(drop)));
    expected_waits.push_back(delay);
    delay = next_backoff(delay, 30.0);
    ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
    ASSERT_TRUE(deliver_status("connected", static_cast<std::size_t>(drop) + 1));
  }
  send_some(3);
  ASSERT_TRUE(deliver_until(
      [&] { return static_cast<int>(channels->texts(FakeChannel::presence).size()) == sent; }));

  // Back after every wait, each wait the next of the back-off, and no other wait between.
  EXPECT_EQ(clock->started(TimerUse::back_off), expected_waits);
  EXPECT_EQ(channels->handshakes(FakeChannel::presence).size(),
            static_cast<std::size_t>(DROPS + 1));
  std::vector<std::string> expected;
  for (int i = 0; i < sent; ++i)
    expected.push_back(R"({"type":"move","seq":)" + std::to_string(i) + "}");
  EXPECT_EQ(channels->texts(FakeChannel::presence), expected);
  std::printf("%d drops, %d frames sent, each once and in order\n", DROPS, sent);
}

}  // namespace
}  // namespace livewire::testing
