// Every close code and refused handshake the server can end a channel with, on both channels:
// the status reported, and whether the channel tries again or stops for good.
#include <services/livewire/tests/channel_fixture.h>

namespace livewire::testing {
namespace {

// One row of the table: how the server ends the first connection, and what the channel must make
// of it.
struct EndingCase {
  const char* name;
  FakeChannel channel;
  ChannelScript script;
  std::vector<std::string> statuses;  // after "connecting"
  // True when a back-off wait and a second handshake must follow; false when the thread must end
  // after the first handshake.
  bool retries;
};

// Lets GoogleTest print a failing case by its name; without it the parameter would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const EndingCase& c) { return out << c.name; }

// The same code can differ between the channels: 4001 stops presence but is a plain disconnect on
// the table, while 4403 stops the table but is a retried auth_failed on presence. A normal end
// (1000 or 1001) reports nothing after "connected" and still retries.
const std::vector<EndingCase>& cases() {
  using S = ChannelScript;
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<EndingCase> all = {
      {"presence_4001_kicks",
       FakeChannel::presence,
       S::closing(4001),
       {"connected", "kicked"},
       false},
      {"presence_4401",
       FakeChannel::presence,
       S::closing(4401),
       {"connected", "auth_failed"},
       true},
      {"presence_4403_is_auth",
       FakeChannel::presence,
       S::closing(4403),
       {"connected", "auth_failed"},
       true},
      {"presence_4000",
       FakeChannel::presence,
       S::closing(4000),
       {"connected", "disconnected"},
       true},
      {"presence_1000_normal", FakeChannel::presence, S::closing(1000), {"connected"}, true},
      {"presence_1001_normal", FakeChannel::presence, S::closing(1001), {"connected"}, true},
      {"presence_drop", FakeChannel::presence, S::dropping(), {"connected", "disconnected"}, true},
      {"presence_refused_401",
       FakeChannel::presence,
       S::refuse(401),
       {"error: exception in connection"},
       true},
      {"presence_refused_403",
       FakeChannel::presence,
       S::refuse(403),
       {"error: exception in connection"},
       true},
      {"presence_refused_500",
       FakeChannel::presence,
       S::refuse(500),
       {"error: exception in connection"},
       true},
      {"table_4001_is_plain",
       FakeChannel::table,
       S::closing(4001),
       {"connected", "disconnected"},
       true},
      {"table_4401", FakeChannel::table, S::closing(4401), {"connected", "auth_failed"}, true},
      {"table_4403_forbidden",
       FakeChannel::table,
       S::closing(4403),
       {"connected", "forbidden"},
       false},
      {"table_1000_normal", FakeChannel::table, S::closing(1000), {"connected"}, true},
      {"table_drop", FakeChannel::table, S::dropping(), {"connected", "disconnected"}, true},
      {"table_refused_401", FakeChannel::table, S::refuse(401), {"auth_failed"}, true},
      // A proxy may refuse the upgrade too: only the server's own close code stops the table.
      {"table_refused_403", FakeChannel::table, S::refuse(403), {"forbidden"}, true},
      {"table_refused_500", FakeChannel::table, S::refuse(500), {"error"}, true},
  };
  return all;
}

class ChannelEndingTest : public ChannelFixture, public ::testing::WithParamInterface<EndingCase> {
 protected:
  // Runs one connection of the case's channel to its end.
  template <class Manager>
  void run(Manager& ws) {
    const EndingCase& c = GetParam();
    // Set before the start, or the first handshake could go by unscripted. It covers one
    // connection only, so a retry meets the server's usual behaviour and connects.
    channels->script_once(c.channel, c.script);
    ws.start();
    std::vector<std::string> expected = {"connecting"};
    expected.insert(expected.end(), c.statuses.begin(), c.statuses.end());
    if (c.retries) {
      // The back-off wait begins; the channel then connects again.
      ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
      // The back-off timer has started but does not run out until fire_next below, so no second
      // "connecting" can slip into the statuses compared here.
      ASSERT_TRUE(deliver_until([&] { return statuses.size() >= expected.size(); }));
      EXPECT_EQ(statuses, expected);
      EXPECT_EQ(clock->started(TimerUse::back_off).front(), 1.0);
      ASSERT_TRUE(clock->fire_next(TimerUse::back_off));
      ASSERT_TRUE(channels->wait_for_handshakes(c.channel, 2, LIMIT));
      // The count runs over the whole test. After presence_4401 the channel has been connected
      // once already, so the retry is the second time; after table_refused_401 it never got that
      // far, so the retry is the first.
      ASSERT_TRUE(deliver_status("connected", c.statuses.front() == "connected" ? 2 : 1));
      EXPECT_TRUE(ws.is_thread_alive());
    } else {
      ASSERT_TRUE(ended(ws));
      ASSERT_TRUE(deliver_until([&] { return statuses.size() >= expected.size(); }));
      EXPECT_EQ(statuses, expected);
      EXPECT_EQ(clock->started(TimerUse::back_off).size(), 0u);
      EXPECT_EQ(channels->handshakes(c.channel).size(), 1u);
    }
    // A channel that retries is connected again by now; one that stopped is not.
    EXPECT_EQ(ws.is_connected(), c.retries);
  }
};

TEST_P(ChannelEndingTest, ReportsAndRetriesOrStops) {
  if (GetParam().channel == FakeChannel::presence) {
    auto ws = presence();
    ws->set_session_id("s-1");
    // The API client gets the same session, so that the test can see a kick clear it in both
    // places.
    api->set_session_id("s-1");
    run(*ws);
    if (GetParam().statuses.back() == "kicked") {
      ASSERT_TRUE(deliver_until([&] { return !kicks.empty(); }));
      EXPECT_EQ(kicks, (std::vector<std::pair<std::string, int>>{{"kicked", 4001}}));
      EXPECT_EQ(ws->session_id(), std::nullopt);
      EXPECT_EQ(api->session_id(), std::nullopt);
    } else {
      // Other endings, auth_failed included, leave the session in place for the next attempt.
      EXPECT_TRUE(kicks.empty());
      EXPECT_EQ(ws->session_id(), "s-1");
    }
  } else {
    auto ws = table();
    run(*ws);
  }
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Endings, ChannelEndingTest, ::testing::ValuesIn(cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ChannelFixture, AKickCarriesTheServersReason) {
  auto ws = presence();
  ws->set_session_id("s-1");
  channels->script_once(FakeChannel::presence, ChannelScript::closing(4001, "newer login"));
  ws->start();
  ASSERT_TRUE(deliver_until([&] { return !kicks.empty(); }));
  // The server's text goes to the kick callback, while the status stays the fixed word "kicked".
  // Without a scripted reason, as in presence_4001_kicks, the callback gets "kicked" too.
  EXPECT_EQ(kicks, (std::vector<std::pair<std::string, int>>{{"newer login", 4001}}));
  EXPECT_EQ(statuses.back(), "kicked");
  EXPECT_TRUE(ended(*ws));
}

}  // namespace
}  // namespace livewire::testing
