// The client's own API calls and table channel against the fake tables: the paths, bodies,
// handshakes and escaped command texts of the real client are what the tables serve.
#include <testsupport/fakeserver/fake_tables.h>

#include <services/livewire/tests/channel_fixture.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace livewire::testing {
namespace {

using testsupport::FakeTables;

class FakeTablesClientTest : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    testsupport::FakeTableOptions o;
    o.deal_step_ms = 0;
    o.bot_delay_ms = 0;
    o.bottom_timeout_ms = 5;
    o.anti_call_timeout_ms = 5;
    o.play_timeout_ms = 5;
    tables = std::make_unique<FakeTables>(server, *channels, o);
  }
  void TearDown() override { tables.reset(); }

  std::size_t count(const std::string& type, const std::string& event = "") const {
    return static_cast<std::size_t>(
        std::count_if(table_events.begin(), table_events.end(), [&](const GameTableEvent& e) {
          return e.type == type && (event.empty() || e.data->value("event", "") == event);
        }));
  }

  std::unique_ptr<FakeTables> tables;
};

TEST_F(FakeTablesClientTest, TheClientsCallsAndChannelPlayARoundTheServerDecides) {
  const Json created = api->create_game_table();
  ASSERT_EQ(created.value("ok", false), true);
  const std::string id = std::to_string(created["table_id"].get<long long>());
  auto ws = table(table_options(), id);
  ws->start();
  ASSERT_TRUE(deliver_until([&] { return count("table_state") == 1; }));
  EXPECT_EQ((*table_events.back().data)["seats"]["0"]["nickname"], "Ann");

  // The client answers no turn: the server plays every one for it.
  ws->start_game();
  ASSERT_TRUE(deliver_until([&] { return count("notify", "round.ended") == 1; }));
  EXPECT_EQ((*table_events.back().data)["reason"], "finished");
  EXPECT_GT(count("notify", "card.played"), 8u);

  // Escaped suits are read as suits: the command is refused for its phase, not its text.
  ws->play_cards({rulewright::Card("7", "♠")});
  ASSERT_TRUE(deliver_until([&] { return count("error") == 1; }));
  EXPECT_EQ((*table_events.back().data)["code"], "wrong_phase");

  const Json left = api->leave_game_table(id);
  EXPECT_EQ(left.value("ok", false), true);
  EXPECT_TRUE(tables->table_ids().empty());
  ws->disconnect();
  EXPECT_TRUE(ended(*ws));
}

// A refused upgrade may come from a proxy as well: the channel reports it and tries again later;
// leaving a table that is gone is the online table's decision.
TEST_F(FakeTablesClientTest, AChannelToATableThatIsGoneIsForbidden) {
  auto ws = table(table_options(), "777");
  ws->start();
  ASSERT_TRUE(deliver_status("forbidden"));
  ASSERT_TRUE(clock->wait_for_started(TimerUse::back_off, 1));
  EXPECT_TRUE(ws->is_thread_alive());
  ws->stop();
  EXPECT_TRUE(ended(*ws));
}

}  // namespace
}  // namespace livewire::testing
