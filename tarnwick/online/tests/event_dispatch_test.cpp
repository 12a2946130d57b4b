/*
 * Feeds events of both channels through the dispatcher into a real table core, whose effects are
 * recorded as lines of text by a sink and a command recorder. The tests watch three things: the
 * order in which effects appear, the core's state, and the log. Together these tell a handled
 * event from a held, dropped, refused or unknown one.
 */
#include <tarnwick/online/event_dispatch.h>

#include <tarnwick/online/tests/recording_sink.h>

#include <services/livewire/channel_event.h>
#include <testsupport/log_capture.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tarnwick::online {
namespace {

using livewire::Json;
using ::testing::ElementsAre;

// The name goes into the payload's "event" member, while the outer type is only "notify". The
// payload is taken by value so that both members can be added to the caller's data.
livewire::PresenceEvent presence(const std::string& name, Json payload = Json::object()) {
  payload["type"] = "notify";
  payload["event"] = name;
  return {"notify", payload};
}

livewire::GameTableEvent notify(const std::string& name, Json payload = Json::object()) {
  payload["type"] = "notify";
  payload["event"] = name;
  return {"notify", payload};
}

// A frame has no "event" member: its type is itself the name by which its handler is found.
livewire::GameTableEvent frame(const std::string& type, Json payload = Json::object()) {
  payload["type"] = type;
  return {type, payload};
}

class OnlineEventDispatcherTest : public ::testing::Test {
 protected:
  // The core ignores table events while the user sits at no table. With server seat 1 as the
  // user's own, a 1 in the payloads below means the user.
  void SetUp() override { core.entered("t1", ServerSeat{1}, true); }

  testing::RecordingSink sink;
  testing::RecordingCommands commands;
  testing::NamedTexts texts;
  // The core works on the three objects above and the dispatcher on the core, so this order of
  // declaration builds each before its user and destroys it after.
  OnlineTableCore core{sink, commands, texts};
  OnlineEventDispatcher dispatcher{core};
};

TEST_F(OnlineEventDispatcherTest, EventsOfBothChannelsAreHandledInArrivalOrder) {
  dispatcher.on_table_event(notify("table.not_ready"));
  dispatcher.on_presence_event(presence("invite.declined", {{"user_nickname", "Bo"}}));
  // Comes from the table channel again after a presence event, so handling one channel's events
  // ahead of the other's would change the order checked below.
  dispatcher.on_table_event(notify("table.chat_message", {{"sender_name", "A"}, {"message", "x"}}));
  EXPECT_THAT(sink.calls, ElementsAre("set_message Table is not ready yet ...",
                                      "set_message Bo chooses not to join this time.",
                                      "set_message A says: x"));
}

TEST_F(OnlineEventDispatcherTest, HeldEventsWaitAndComeInTheirOrder) {
  dispatcher.hold();
  dispatcher.on_table_event(notify("card.called", {{"called_suit", "♠"}, {"host_player", 1}}));
  dispatcher.on_presence_event(presence("anti_call.calling", {{"anti_suits", {"♥"}}}));
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(dispatcher.waiting(), 2u);
  dispatcher.release();
  EXPECT_EQ(dispatcher.waiting(), 0u);
  ASSERT_FALSE(sink.calls.empty());
  // The call's sound is the first effect of the earlier event and the buttons are the last effect
  // of the later one, so the two ends of the record show that the order was kept.
  EXPECT_EQ(sink.calls.front(), "play_sound call");
  EXPECT_EQ(sink.calls.back(), "set_calling_buttons - on - - - -");
  EXPECT_TRUE(core.state().round.is_called);
}

TEST_F(OnlineEventDispatcherTest, EventsBeyondTheWaitingLimitAreDropped) {
  dispatcher.hold();
  // Five events more than the limit are offered. The check is on the number kept, not on which of
  // them were kept.
  for (std::size_t i = 0; i < OnlineEventDispatcher::MAX_WAITING + 5; ++i)
    dispatcher.on_table_event(notify("trick.started"));
  EXPECT_EQ(dispatcher.waiting(), OnlineEventDispatcher::MAX_WAITING);
}

// Each malformed payload is logged in one line naming its event, and leaves the table as it was:
// no call to the table, no command, the same state.
TEST_F(OnlineEventDispatcherTest, MalformedPayloadsLeaveTheTableIntact) {
  // A deal, a call, a trick and an open turn give the state something to lose: a half-applied
  // payload could close the turn or change the hand, which an empty table would not show.
  dispatcher.on_table_event(notify("deal.started"));
  dispatcher.on_table_event(notify("card.called", {{"called_suit", "♥"}, {"host_player", 1}}));
  dispatcher.on_table_event(notify("trick.started"));
  dispatcher.on_presence_event(presence(
      "card.play",
      {{"saved_hands", Json::parse(R"([[],[["A","♠"]],[],[]])")}, {"trick", Json::array()}}));
  ASSERT_TRUE(core.state().turn);
  // The copy is taken once the turn is open, and the sink is cleared after it, so the checks below
  // see only what the malformed payloads do.
  const OnlineTableState before = core.state();
  sink.clear();

  const std::vector<livewire::PresenceEvent> presence_cases = {
      presence("card.play", {{"saved_hands", Json::array()}, {"trick", Json::array()}}),
      presence("card.dealt", {{"hand", Json::parse(R"([["A","♠"],["A","♠"],["A","♠"]])")}}),
      presence("card.bottom", {{"hand", "x"}}),
      presence("bottom.timeout", {{"hand", Json::parse(R"([["A","♠",1]])")}}),
      presence("anti_call.called", {{"hand", Json::parse(R"([["A","♠"]])")}}),
      presence("anti_call.calling", {{"anti_suits", 3}}),
      presence("round.result", {{"num_user", 1000000}}),
      presence("table.join_request_ready", {{"table_id", "a/b"}}),
      presence("table.invite", Json::object()),
  };
  // Some cases are refused only because of another member: the bottom cards are read because the
  // reason is "baguo", and the new host because the action is "left". Others break a bound, such
  // as player 7, a score of -20 or a message of 5000 bytes.
  const std::vector<livewire::GameTableEvent> table_cases = {
      notify("card.played", {{"player", 7}, {"played_cards", Json::parse(R"([["A","♠"]])")}}),
      notify("card.played", {{"player", 0}, {"played_cards", "A♠"}}),
      notify("partner.revealed", Json::object()),
      notify("score.update", {{"scores", {1, 2}}}),
      notify("score.total", {{"total_attack_score", -20}}),
      notify("called_card.reveal", {{"called_suit", "♠"}, {"trump_suit", "X"}, {"host_player", 0}}),
      notify("anti_call.called", {{"player", "x"}, {"anti_called_trump", "♠"}}),
      notify("deal.finished", Json::object()),
      notify("round.ended", {{"reason", "baguo"}, {"bottom_cards", 5}}),
      notify("table.chat_message", {{"message", std::string(5000, 'x')}}),
      frame("table_state", {{"seats", {{"9", Json::object()}}}}),
      frame("table_seat_update", {{"action", "left"}, {"seat_no", 2}, {"new_host_seat_no", "me"}}),
  };
  testsupport::LogCapture log;
  for (const auto& e : presence_cases) {
    dispatcher.on_presence_event(e);
    // Compared after each event, with the payload printed on failure, so the case that changed the
    // state can be told from the rest.
    EXPECT_EQ(core.state(), before) << e.data->dump();
  }
  for (const auto& e : table_cases) {
    dispatcher.on_table_event(e);
    EXPECT_EQ(core.state(), before) << e.data->dump();
  }
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_TRUE(commands.sent.empty());
  const auto lines = log.lines();
  // One line for each payload, no more and no fewer. The test stops here on a mismatch, since the
  // checks below take the first and last lines of a list that must not be empty.
  ASSERT_EQ(lines.size(), presence_cases.size() + table_cases.size());
  EXPECT_THAT(lines.front(),
              ::testing::StartsWith("WARNING Ignored the presence event card.play: "));
  EXPECT_THAT(lines.back(),
              ::testing::StartsWith("WARNING Ignored the table event table_seat_update: "));
}

// An unknown kind or name is not a malformed payload: it has no handler, so it passes without a
// warning. The last two cases cover both lookups, a notify event by its name and a frame by its
// type.
TEST_F(OnlineEventDispatcherTest, FramesOfOtherKindsAreIgnoredQuietly) {
  testsupport::LogCapture log;
  dispatcher.on_presence_event({"pong", {{"type", "pong"}}});
  dispatcher.on_presence_event({"message", {{"raw", "hello"}}});
  dispatcher.on_table_event(notify("no.such.event"));
  dispatcher.on_table_event(frame("chat"));
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tarnwick::online
