// The online table's own life: events held while its screen switches and while a display step
// pauses, what a leave, a dissolution or a refused channel leaves behind, entry answers that come
// too late, and a backlog too long to wait. The server calls are the test's; the channel, where a
// test has one, is a real one to the fake game server.
#include <tarnwick/online/online_table.h>

#include <tarnwick/online/tests/recording_sink.h>

#include <services/livewire/tests/channel_fixture.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::online {
namespace {

using livewire::Json;
using livewire::testing::FakeChannel;
using livewire::testing::LIMIT;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

livewire::GameTableEvent notify(const std::string& name, Json payload = Json::object()) {
  payload["type"] = "notify";
  payload["event"] = name;
  return {"notify", payload};
}

class OnlineTableTest : public livewire::testing::ChannelFixture {
 protected:
  void make(bool with_channel) {
    OnlineTableHooks hooks;
    hooks.create_table = [this](const Json&, OnlineTableHooks::Answer answer) {
      answers.push_back(std::move(answer));
    };
    hooks.join_table = [this](const std::string&, OnlineTableHooks::Answer answer) {
      answers.push_back(std::move(answer));
    };
    hooks.leave_table = [this](const std::string& id) { left_on_server.push_back(id); };
    hooks.request_join = [this](const std::string& id, const std::string& nickname,
                                OnlineTableHooks::Answer answer) {
      join_requests.push_back(id + " " + nickname);
      answers.push_back(std::move(answer));
    };
    if (with_channel) {
      hooks.make_channel = [this](const std::string& id, livewire::TableOptions options) {
        return ChannelFixture::table(std::move(options), id);
      };
    } else {
      hooks.make_channel = [](const std::string&, livewire::TableOptions) {
        return std::unique_ptr<livewire::GameTableWebSocketManager>();
      };
    }
    hooks.switch_screen = [this](bool to_multi, std::function<void()> done) {
      screens.push_back(to_multi);
      if (hold_switch) {
        switched.push_back(std::move(done));
      } else {
        done();
      }
    };
    hooks.make_screen_sink = [this](OnlineTable&) {
      auto made = std::make_unique<testing::RecordingSink>();
      sink = made.get();
      return made;
    };
    hooks.show_message = [this](const std::string& text) { messages.push_back(text); };
    t = std::make_unique<OnlineTable>(std::move(hooks), texts);
  }

  // What the screen was asked to do since the last look.
  std::vector<std::string> drawn() {
    if (sink == nullptr) return {};
    auto calls = sink->calls;
    sink->clear();
    return calls;
  }
  // A display pause (the dealing's start), then a call that would show the host's card.
  void start_a_deal_with_a_call() {
    t->on_table_event(notify("deal.started"));
    t->on_table_event(notify("deal.finished", {{"host_player", 2}}));
    t->on_table_event(notify("card.called", {{"called_suit", "♥"}, {"host_player", 2}}));
  }

  testing::NamedTexts texts;
  std::unique_ptr<OnlineTable> t;
  testing::RecordingSink* sink = nullptr;
  std::vector<OnlineTableHooks::Answer> answers;
  std::vector<std::string> left_on_server;
  std::vector<std::string> join_requests;
  std::vector<bool> screens;
  std::vector<std::string> messages;
  bool hold_switch = false;
  std::vector<std::function<void()>> switched;
};

TEST_F(OnlineTableTest, EventsWaitForTheScreenAndComeInTheirOrder) {
  make(false);
  hold_switch = true;
  t->entered("7", ServerSeat{0}, true);
  t->on_table_event(notify("table.not_ready"));
  t->on_table_event(notify("table.chat_message", {{"sender_name", "Bo"}, {"message", "hi"}}));
  EXPECT_EQ(t->dispatcher().waiting(), 2u);
  ASSERT_EQ(switched.size(), 1u);
  switched[0]();
  const auto calls = drawn();
  const auto at = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  EXPECT_LT(at("set_message Table is not ready yet ..."), at("set_message Bo says: hi"));
  EXPECT_LT(at("set_message Bo says: hi"), static_cast<long>(calls.size()));
  EXPECT_EQ(t->dispatcher().waiting(), 0u);
}

TEST_F(OnlineTableTest, APauseHoldsTheEventsThatFollowUntilItEnds) {
  make(false);
  t->entered("7", ServerSeat{0}, true);
  drawn();
  t->on_table_event(notify("deal.started"));
  t->on_table_event(notify("table.not_ready"));
  EXPECT_THAT(drawn(), Not(Contains("set_message Table is not ready yet ...")));
  EXPECT_EQ(t->dispatcher().waiting(), 1u);
  gui.advance(1.0);
  EXPECT_THAT(drawn(), Contains("set_message Table is not ready yet ..."));
}

// Another player's anti-call is watched for 1.5 s (its pair, the bottom taken, the bottom put
// down) before the next event.
TEST_F(OnlineTableTest, AWatchedAntiCallHoldsTheTableForASecondAndAHalf) {
  make(false);
  t->entered("7", ServerSeat{0}, true);
  t->on_table_event(
      notify("anti_call.called", {{"player", 2}, {"anti_called_trump", "♥"}, {"nickname", "Cy"}}));
  t->on_table_event(notify("table.not_ready"));
  drawn();
  gui.advance(1.4);
  EXPECT_THAT(drawn(), Not(Contains("set_message Table is not ready yet ...")));
  gui.advance(0.11);
  EXPECT_THAT(drawn(), Contains("set_message Table is not ready yet ..."));
}

// Table A is left while its deal and call still wait (behind a display pause, or behind the
// screen's switch), and the user sits at table B in another seat. Nothing of A is drawn at B or
// read into B's round.
class LeaveWhileEventsWait : public OnlineTableTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaveWhileEventsWait, NothingOfTheOldTableReachesTheNext) {
  for (const bool switching : {false, true}) {
    SCOPED_TRACE(switching ? "the screen still switching" : "a display pause");
    make(GetParam());
    left_on_server.clear();
    switched.clear();
    hold_switch = switching;
    t->entered("41", ServerSeat{0}, true);
    start_a_deal_with_a_call();
    ASSERT_GT(t->dispatcher().waiting() + t->steps_waiting(), 0u);
    t->leave();
    EXPECT_EQ(left_on_server, std::vector<std::string>{"41"});
    EXPECT_EQ(t->steps_waiting(), 0u);
    drawn();
    t->entered("42", ServerSeat{1}, false);
    for (const auto& done : switched) done();
    gui.advance(5.0);
    EXPECT_NE(sink, nullptr);
    for (const auto& call : drawn()) {
      EXPECT_THAT(call, Not(HasSubstr("show_call_card")));
      EXPECT_THAT(call, Not(HasSubstr("deal_start")));
      EXPECT_THAT(call, Not(HasSubstr("set_seat_label")));
    }
    EXPECT_EQ(t->dispatcher().waiting(), 0u);
    EXPECT_FALSE(t->state().round.is_called);
    EXPECT_EQ(t->state().round.host_player, std::nullopt);
    EXPECT_EQ(t->state().table_id, "42");
    t.reset();
    sink = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAChannel, LeaveWhileEventsWait, ::testing::Bool());

TEST_F(OnlineTableTest, ADissolutionDropsWhatWaitedForTheTable) {
  make(false);
  t->entered("7", ServerSeat{0}, true);
  t->on_table_event(notify("deal.started"));
  t->on_table_event({"table_dissolved", Json{{"type", "table_dissolved"}}});
  t->on_table_event(notify("card.called", {{"called_suit", "♥"}, {"host_player", 2}}));
  gui.advance(5.0);
  EXPECT_EQ(messages, std::vector<std::string>{"Table has been dissolved."});
  EXPECT_EQ(screens, (std::vector<bool>{true, false}));
  EXPECT_EQ(t->state().table_id, std::nullopt);
  EXPECT_EQ(t->dispatcher().waiting(), 0u);
  EXPECT_FALSE(t->state().round.is_called);
  // The server closed the table: no leave is sent for it.
  EXPECT_TRUE(left_on_server.empty());
}

// An entry overtaken by a newer entry or by a leave: its answer seats the user nowhere, and the
// seat it gave at the server is given back.
TEST_F(OnlineTableTest, AnEntryAnswerThatComesLateIsIgnored) {
  make(false);
  t->enter(std::nullopt, true);
  t->enter("8", false);
  ASSERT_EQ(answers.size(), 2u);
  answers[1](Json{{"ok", true}, {"seat_no", 1}});
  answers[0](Json{{"ok", true}, {"table_id", "7"}, {"seat_no", 0}});
  EXPECT_EQ(t->state().table_id, "8");
  EXPECT_EQ(t->state().my_seat_no, ServerSeat(1));
  EXPECT_EQ(left_on_server, std::vector<std::string>{"7"});

  t->enter("9", false);
  t->leave();
  answers[2](Json{{"ok", true}, {"seat_no", 2}});
  EXPECT_EQ(t->state().table_id, std::nullopt);
  EXPECT_EQ(screens.back(), false);
}

// The table asks to join for the friends panel, tells the user the answer, and enters the table
// when the server says the seat is the user's already.
TEST_F(OnlineTableTest, AJoinRequestIsAskedAndItsAnswerTold) {
  const struct {
    Json answer;
    const char* told;
    bool joins;
  } cases[] = {
      {Json{{"ok", false}}, "Failed to submit the request. Try again later.", false},
      {Json{{"ok", true}, {"source", nullptr}},
       "Request submitted successfully, waiting for table host to respond ...", false},
      {Json{{"ok", true}, {"source", "invite"}, {"status", "waiting"}},
       "Waiting for current game to finish...", false},
      {Json{{"ok", true}, {"source", "invite"}, {"status", "approved"}},
       "You are already on the invitation list for the table.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    make(false);
    answers.clear();
    messages.clear();
    join_requests.clear();
    t->ask_to_join("9", "Mei");
    EXPECT_EQ(join_requests, std::vector<std::string>{"9 Mei"});
    ASSERT_EQ(answers.size(), 1u);
    answers[0](c.answer);
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages, Contains(c.told));
    // A seat ready is taken through the join call.
    EXPECT_EQ(answers.size(), c.joins ? 2u : 1u);
  }
}

TEST_F(OnlineTableTest, ACreationAnswerWithOkZeroIsARefusal) {
  make(false);
  t->enter(std::nullopt, true);
  ASSERT_EQ(answers.size(), 1u);
  answers[0](Json{{"ok", 0}, {"table_id", "7"}, {"seat_no", 0}});
  EXPECT_EQ(t->state().table_id, std::nullopt);
  EXPECT_TRUE(screens.empty());
}

TEST_F(OnlineTableTest, ACallWithoutAChannelTellsTheUser) {
  make(false);
  t->entered("7", ServerSeat{3}, false);
  EXPECT_FALSE(t->call_trump(4)) << "a joker cannot call";
  t->call_trump(0);
  EXPECT_THAT(drawn(), Contains("set_message No connection to the table: the call was not sent."));
}

TEST_F(OnlineTableTest, AFullBacklogAsksForTheWholeStateAgain) {
  make(true);
  hold_switch = true;
  t->entered("42", ServerSeat{0}, true);
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 1, LIMIT));
  for (std::size_t i = 0; i < OnlineEventDispatcher::MAX_WAITING + 10; ++i)
    t->on_table_event(notify("table.not_ready"));
  ASSERT_TRUE(channels->wait_for_frames(FakeChannel::table, 2, LIMIT));
  const auto frames = channels->texts(FakeChannel::table);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), R"({"type":"get_table_state"})"), 2);
}

// The server refuses the table (it no longer knows it): the user is told, in either language,
// and is back at the single-player table with nothing of the table kept.
TEST_F(OnlineTableTest, ARefusedTableIsLeftAndTheUserIsTold) {
  for (const bool chinese : {false, true}) {
    SCOPED_TRACE(chinese);
    texts.chinese_ = chinese;
    messages.clear();
    screens.clear();
    make(true);
    t->entered("42", ServerSeat{0}, true);
    ASSERT_TRUE(deliver_until([&] { return t->channel() && t->channel()->is_connected(); }));
    t->on_table_event(notify("deal.started"));
    channels->close(FakeChannel::table, livewire::GameTableWebSocketManager::CODE_FORBIDDEN);
    ASSERT_TRUE(deliver_until([&] { return !t->state().table_id; }));
    EXPECT_EQ(t->channel(), nullptr);
    EXPECT_EQ(screens, (std::vector<bool>{true, false}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr(chinese ? "无法连接到牌桌" : "The table cannot be reached"));
    EXPECT_EQ(t->dispatcher().waiting(), 0u);
    t.reset();
  }
}

}  // namespace
}  // namespace tarnwick::online
