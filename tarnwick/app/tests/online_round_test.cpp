// Whole online rounds of the real client offscreen on the fake game server: the user hosts a
// table, starts rounds and answers each turn through the table's own handlers; the server's
// computer players take the other seats.
#include <tarnwick/app/online_scene.h>
#include <tarnwick/app/tests/online_round_fixture.h>

#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/app/sound_output.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>

#include <testsupport/fakeserver/fake_table.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarnwick::online::testing {
namespace {

using testsupport::EventRule;
using testsupport::FakeChannel;

class OnlineRoundTest : public OnlineRoundFixture {};

TEST_F(OnlineRoundTest, TwoWholeRoundsSendExactlyTheUsersDecisions) {
  start_online(waiting_table_options(5));
  ASSERT_TRUE(host_a_table());
  EXPECT_EQ(app->sm->current(), QStringLiteral("multi_player"));
  expected = {R"({"type":"get_table_state"})"};

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    expected.push_back(R"({"type":"start_game"})");
    ASSERT_TRUE(play_a_round());
    EXPECT_EQ(frames_from_user(), expected);
    // The table shows the round's end: no hand, no open turn, the records shown and sent.
    EXPECT_TRUE(multi_root()->model().hand.empty());
    EXPECT_FALSE(table().state().turn.has_value());
    EXPECT_NE(dashboard::records_popup(), nullptr);
    // The records go out on a worker after the round's end.
    EXPECT_TRUE(pump_until(
        [&] {
          return fake.requests_to("/api/profile/progress/").size() >=
                 static_cast<std::size_t>(round);
        },
        20));
  }
  // Both rounds were answered, each with the user's plays of its tricks.
  EXPECT_GT(expected.size(), 2u + 2u + 2 * 8u);

  screens::table_handlers().on_leave_table(nullptr);
  ASSERT_TRUE(pump_until([&] { return app->sm->current() == QStringLiteral("single_player"); }));
  EXPECT_EQ(table().channel(), nullptr);
  EXPECT_FALSE(table().state().table_id.has_value());
  EXPECT_EQ(shell::app_state().round.get().human_player, nullptr);
  // The server was told: the table, with nobody left at it, is gone.
  EXPECT_TRUE(pump_until([&] { return tables->table_ids().empty(); }, 20));
}

// The dealing sound plays over and over while the deal runs and stops when it ends, also after
// an offline deal left its looping on.
TEST_F(OnlineRoundTest, TheDealingSoundLoopsUntilTheDealEnds) {
  start_online(waiting_table_options(23));
  start_new_game();
  ASSERT_TRUE(host_a_table());
  ASSERT_TRUE(play_a_round());
  std::vector<std::string> deal;
  for (const auto& call : sound_output->calls())
    if (call.starts_with("deal")) deal.push_back(call.substr(call.find(' ') + 1));
  ASSERT_FALSE(deal.empty());
  const auto last_play = std::find(deal.rbegin(), deal.rend(), "play");
  ASSERT_NE(last_play, deal.rend());
  EXPECT_EQ(*std::next(last_play), "loop on");
  EXPECT_NE(std::find(deal.rbegin(), last_play, "stop"), last_play) << "the deal's end stops it";
  EXPECT_EQ(*std::find_if(deal.rbegin(), deal.rend(),
                          [](const std::string& c) { return c.starts_with("loop"); }),
            "loop off");
}

// The table channel drops mid-trick: the channel comes back by itself, asks for the table's
// state again, and the round goes on to its end with the user's plays.
TEST_F(OnlineRoundTest, ADroppedChannelComesBackAndTheRoundGoesOn) {
  start_online(waiting_table_options(7));
  ASSERT_TRUE(host_a_table());
  tables->add_rule(
      EventRule::dropping_channel("card.played").on(FakeChannel::table).to_user(account).nth(9));
  ASSERT_TRUE(play_a_round());
  const auto frames = frames_from_user();
  EXPECT_EQ(std::count(frames.begin(), frames.end(), R"({"type":"get_table_state"})"), 2);
  // Every decision went out once, in order, around the second state request.
  std::vector<std::string> decisions;
  for (const auto& f : frames)
    if (f != R"({"type":"get_table_state"})") decisions.push_back(f);
  expected.insert(expected.begin(), R"({"type":"start_game"})");
  EXPECT_EQ(decisions, expected);
  const auto& seats = table().state().table_seats;
  EXPECT_TRUE(std::all_of(seats.begin(), seats.end(), [](const auto& s) { return s.has_value(); }));
}

// Events of the two channels that race each other, in either order: the round still plays to
// its end with every decision sent once. The server holds one event of a pair back, until the
// other event's next frame has gone out, or until the user has handled everything the other
// channel said.
TEST_F(OnlineRoundTest, RacingEventsInEitherOrderLeaveTheRoundWhole) {
  start_online(waiting_table_options(11));
  using namespace std::chrono_literals;
  const auto table_heard = [&] { return user_has_handled(FakeChannel::table); };
  const auto presence_heard = [&] { return user_has_handled(FakeChannel::presence); };
  const struct {
    const char* what;
    EventRule rule;
    std::function<bool()> release_when;
  } cases[] = {
      {"the user's turn before the trick box shows the last play",
       EventRule::held_until("card.played", "card.play"), nullptr},
      {"the user's turn after the table's events (the last play, the partner's reveal)",
       EventRule::held("card.play").nth(0), table_heard},
      {"the user's turn well after the table's events", EventRule::delayed("card.play", 30ms),
       nullptr},
      {"the table's end before the user's result",
       EventRule::held_until("round.result", "round.ended"), nullptr},
      {"the table's end after the user's result", EventRule::held("round.ended"), presence_heard},
      {"the user's turn before the partner's reveal",
       EventRule::held_until("partner.revealed", "card.play"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expected.clear();
    clear_record();
    tables->clear_rules();
    release_when = c.release_when;
    releases = 0;
    ASSERT_TRUE(host_a_table());
    tables->add_rule(c.rule.to_user(account));
    expected.push_back(R"({"type":"start_game"})");
    ASSERT_TRUE(play_a_round());
    // What the server held back for the user went out, each time once the user had handled
    // the other channel's frames.
    EXPECT_EQ(tables->held_count(), 0u);
    EXPECT_EQ(releases > 0, c.release_when != nullptr);
    auto frames = frames_from_user();
    frames.erase(frames.begin());  // the state request of the new channel
    EXPECT_EQ(frames, expected);
    screens::table_handlers().on_leave_table(nullptr);
    ASSERT_TRUE(
        pump_until([&] { return !table().state().table_id && !table().dispatcher().held(); }));
  }
  release_when = nullptr;
}

// The server restarted and no longer knows the table: the channel's way back in is refused. The
// user is told so and is back at the single-player table, with nothing of the table kept.
TEST_F(OnlineRoundTest, ATableTheServerNoLongerKnowsSendsTheUserBack) {
  start_online(waiting_table_options(17));
  ASSERT_TRUE(host_a_table());
  const std::string id = *table().state().table_id;
  tables->leave_table(id, account);
  channels->close(FakeChannel::table, 1001);
  // The channel tries again after its back-off, on the wall clock.
  const auto back = [&] { return app->sm->current() == QStringLiteral("single_player"); };
  for (int i = 0; i < 300 && !back(); ++i) settle_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(back());
  EXPECT_FALSE(table().state().table_id.has_value());
  EXPECT_EQ(table().channel(), nullptr);
  EXPECT_TRUE(pump_until(
      [&] {
        return app->single_player_table().model().message.starts_with(
            "The table cannot be reached");
      },
      5));
}

// An offline round that has nothing to save yet (it is still dealing) gives way to the table.
TEST_F(OnlineRoundTest, ATableIsEnteredWhileAnOfflineDealRuns) {
  start_online(waiting_table_options(19));
  start_new_game();
  ASSERT_TRUE(pump_until([&] { return app->single_player().game().control().running(); }, 5));
  ASSERT_FALSE(shell::app_state().round.get().game_state);
  ASSERT_TRUE(host_a_table());
  EXPECT_EQ(app->sm->current(), QStringLiteral("multi_player"));
  EXPECT_FALSE(app->single_player().game().control().running());
}

// Malformed events on either channel are logged and ignored: the table's state is as it was,
// and the next round plays.
TEST_F(OnlineRoundTest, MalformedEventsLeaveTheTableIntact) {
  start_online(waiting_table_options(13));
  clear_record();
  ASSERT_TRUE(host_a_table());
  ASSERT_TRUE(play_a_round());
  const std::string id = *table().state().table_id;
  const struct {
    FakeChannel channel;
    const char* text;
  } cases[] = {
      {FakeChannel::table,
       R"({"type":"notify","event":"card.played","player":7,"played_cards":[["7","♠"]]})"},
      {FakeChannel::table,
       R"({"type":"notify","event":"card.played","player":1,"played_cards":[["1","♠"]]})"},
      {FakeChannel::table, R"({"type":"notify","event":"score.update","scores":[1,2,3]})"},
      {FakeChannel::table,
       R"({"type":"notify","event":"card.called","host_player":"x","called_suit":"♠"})"},
      {FakeChannel::table, R"({"type":"table_state","seats":{"9":{}}})"},
      {FakeChannel::presence,
       R"({"type":"notify","event":"card.play","saved_hands":"none","trick":[]})"},
      {FakeChannel::presence,
       R"({"type":"notify","event":"card.dealt","hand":[["7","♠"],["X","♠"]]})"},
      {FakeChannel::presence, R"({"type":"notify","event":"round.result","is_winner":"yes"})"},
  };
  // Every frame of the round handled first, so none of them changes the state meanwhile.
  ASSERT_TRUE(pump_until(
      [&] {
        return user_has_handled(FakeChannel::table) && user_has_handled(FakeChannel::presence);
      },
      30));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const OnlineTableState before = table().state();
    const shell::PlayerRecords records = shell::app_state().player_records.get();
    log.clear();
    tables->inject(account, c.channel, c.text, c.channel == FakeChannel::table ? id : "");
    ASSERT_TRUE(pump_until([&] { return log.contains("Ignored the"); }, 30));
    EXPECT_EQ(table().state(), before);
    EXPECT_EQ(shell::app_state().player_records.get(), records);
  }
  expected.clear();
  expected.push_back(R"({"type":"start_game"})");
  tables->clear_record();
  ASSERT_TRUE(play_a_round());
  EXPECT_EQ(frames_from_user(), expected);
}

// The user's seat shows the user's own picture and name at every table, as they are when the
// table is entered.
TEST_F(OnlineRoundTest, TheUsersSeatShowsTheUsersOwnAvatarAtEveryTable) {
  start_online(waiting_table_options(3));
  const auto own_seat = [&] { return multi_root()->model().seats[0]; };
  for (const char* avatar : {"avatar_05.png", "avatar_33.png"}) {
    shell::app_state().settings.with([&](shell::Settings& s) {
      s.params.set_nickname("Mei");
      s.avatar_files[0] = avatar;
    });
    ASSERT_TRUE(host_a_table());
    EXPECT_EQ(own_seat().nickname, "Mei");
    EXPECT_TRUE(own_seat().avatar_picture.ends_with(avatar)) << own_seat().avatar_picture;
    table().leave();
    ASSERT_TRUE(pump_until([&] { return app->sm->current() == QStringLiteral("single_player"); }));
  }
}

// The screenshots' staged trick stays at its table, signed out as they are taken: the table has
// no channel, so no server's refusal of one sends it back to the single-player table.
TEST_F(OnlineRoundTest, TheStagedTrickStaysAtItsTable) {
  load(true);
  start_app();
  answer_turns = false;
  shell::stage_online_trick(table());
  ASSERT_TRUE(pump_until([&] { return table().state().turn.has_value(); }, 60));
  EXPECT_EQ(table().channel(), nullptr);
  EXPECT_EQ(app->sm->current(), QStringLiteral("multi_player"));
  EXPECT_EQ(multi_root()->model().seats[3].nickname, "Ash");
}

}  // namespace
}  // namespace tarnwick::online::testing
