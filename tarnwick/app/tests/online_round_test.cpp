// Whole online rounds of the real client offscreen on the fake game server: the user hosts a
// table, starts rounds and answers each turn through the table's own handlers; the server's
// computer players take the other seats.
#include <tarnwick/app/online_scene.h>
#include <tarnwick/app/online_wiring.h>
#include <tarnwick/app/tests/online_round_fixture.h>

#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/app/sound_output.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_model.h>

#include <rulewright/rules/card_strength.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/fakeserver/fake_table.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
    EXPECT_NE(app->records_popups().last(), nullptr);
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

  table().leave();
  ASSERT_TRUE(pump_until([&] { return app->sm->current() == QStringLiteral("single_player"); }));
  EXPECT_EQ(table().channel(), nullptr);
  EXPECT_FALSE(table().state().table_id.has_value());
  EXPECT_EQ(shell::app_state().round.get().human_player, nullptr);
  // The server was told: the table, with nobody left at it, is gone.
  EXPECT_TRUE(pump_until([&] { return tables->table_ids().empty(); }, 20));
}

// Another seat calls, and the user holds the other 7 of the called suit: the user is the host's
// partner. Until the server reveals the called suit, nothing the table shows names it: not the
// message line, the called-suit and trump icons, a face-up card in a trick box or the hand's
// order; the host's trick box shows the calling card face down. Two rounds at one table.
TEST_F(OnlineRoundTest, ThePartnerSeesNoCalledSuitBeforeTheReveal) {
  // Rounds of seeds 4 and 5: seat 1 calls ♥. The server takes its time, so that the user sees
  // each step before the next one comes.
  testsupport::FakeTableOptions options = waiting_table_options(4);
  options.deal_step_ms = 20;
  options.bot_delay_ms = 40;
  start_online(options);
  ASSERT_TRUE(host_a_table());
  const auto sent_to_user = [&](const char* event) {
    std::optional<nlohmann::ordered_json> last;
    for (const auto& f : tables->sent_to(account, FakeChannel::table))
      if (f.event() == event) last = f.json();
    return last;
  };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t frames_before = tables->sent_to(account, FakeChannel::table).size();
    std::optional<std::string> suit;
    std::vector<std::string> leaks;
    bool card_back_seen = false;
    bool revealed = false;
    bool holds_the_other_seven = false;
    const auto watch = [&] {
      if (revealed) return;
      // Read first: the client cannot have handled a frame the server has not sent.
      const auto frames = tables->sent_to(account, FakeChannel::table);
      bool reveal_sent = false;
      for (std::size_t i = frames_before; i < frames.size(); ++i) {
        if (frames[i].event() == "card.called") suit = frames[i].json()["called_suit"];
        reveal_sent = reveal_sent || frames[i].event() == "called_card.reveal";
      }
      const table::TableModel& m = multi_root()->model();
      revealed = reveal_sent && m.called_suit == suit;
      if (revealed)
        holds_the_other_seven = std::count(m.hand.begin(), m.hand.end(),
                                           rulewright::Card(rulewright::LEAD_RANK, *suit)) == 1;
      if (reveal_sent || !suit) return;
      const std::map<std::string, std::string> names{
          {"♠", "Spades"}, {"♥", "Hearts"}, {"♣", "Clubs"}, {"♦", "Diamonds"}};
      const std::string name = names.contains(*suit) ? names.at(*suit) : *suit;
      if (m.message.find(*suit) != std::string::npos || m.message.find(name) != std::string::npos)
        leaks.push_back("message: " + m.message);
      if (m.called_suit == suit) leaks.push_back("the called-suit icon");
      if (m.trump_suit == suit) leaks.push_back("the trump icon");
      for (std::size_t seat = 0; seat < 4; ++seat) {
        const table::TrickBox& box = m.tricks[seat];
        if (!box.face_up) card_back_seen = card_back_seen || !box.cards.empty();
        for (const rulewright::Card c : box.cards)
          if (box.face_up && c.suit() == *suit)
            leaks.push_back("a face-up " + std::string(c.rank()) + std::string(c.suit()) +
                            " at seat " + std::to_string(seat));
      }
      // Until the reveal the hand is sorted as dealt, under no trump suit.
      if (m.hand !=
          rulewright::sort_cards(m.hand, rulewright::NO_TRUMP_SUIT, rulewright::LEAD_RANK))
        leaks.push_back("the hand's order");
    };
    ASSERT_TRUE(play_a_round(watch));
    ASSERT_EQ(suit, "♥");
    EXPECT_TRUE(revealed);
    EXPECT_TRUE(holds_the_other_seven);
    EXPECT_TRUE(card_back_seen);
    EXPECT_THAT(leaks, ::testing::IsEmpty());
    const auto reveal = sent_to_user("called_card.reveal");
    ASSERT_TRUE(reveal.has_value());
    EXPECT_EQ((*reveal)["called_suit"], "♥");
    EXPECT_NE((*reveal)["host_player"], 0);
  }
}

// The server's time-out of the user's open play turn falls due now.
void time_out_the_turn(testsupport::FakeTables& tables, const std::string& table_id) {
  tables.with_table(table_id, [](testsupport::FakeTable& t) {
    if (t.pending_delay_ms() == waiting_table_options(0).play_timeout_ms) t.run_pending();
  });
}

// The user lets every turn run out. Each play turn tells the user on the message line that the
// server plays after a minute; once the user has seen it, the server's time-out falls due, and
// its play for the user takes the cards out of the hand before the next turn opens.
TEST_F(OnlineRoundTest, APlayTurnTellsTheUserThatTheServerPlaysAfterItsTimeOut) {
  testsupport::FakeTableOptions options = waiting_table_options(13);
  options.bottom_timeout_ms = 100;
  start_online(options);
  answer_turns = false;
  ASSERT_TRUE(host_a_table());
  const std::string notice = "If taking more than one minute, server will play for you.";
  // Each play turn by its number: whether the notice was on the line while it was open, and the
  // hand's size when it opened.
  std::map<std::uint64_t, bool> told;
  std::vector<std::size_t> hands;
  const auto look = [&] {
    const auto& turn = table().state().turn;
    if (!turn || turn->kind != TurnKind::play) return;
    const auto& model = multi_root()->model();
    if (!told.contains(turn->number)) hands.push_back(model.hand.size());
    if (told[turn->number] || model.message != notice) return;
    told[turn->number] = true;
    time_out_the_turn(*tables, *table().state().table_id);
  };
  const auto ended = [&] {
    const auto frames = tables->sent_to(account, FakeChannel::table);
    return std::any_of(frames.begin(), frames.end(),
                       [](const auto& f) { return f.event() == "round.ended"; });
  };
  app->online()->start_game();
  ASSERT_TRUE(pump_until([&] {
    look();
    return round_over_for_user() && ended() && table().dispatcher().waiting() == 0 &&
           !table().dispatcher().held();
  }));
  EXPECT_EQ(frames_from_user(),
            std::vector<std::string>({R"({"type":"get_table_state"})", R"({"type":"start_game"})"}))
      << "the user decided nothing";
  EXPECT_GE(told.size(), 8u) << "a play turn in every trick";
  for (const auto& [number, seen] : told) EXPECT_TRUE(seen) << "play turn " << number;
  for (std::size_t i = 1; i < hands.size(); ++i)
    EXPECT_LT(hands[i], hands[i - 1]) << "play turn " << i + 1;
  EXPECT_TRUE(pump_until([&] { return multi_root()->model().hand.empty(); }, 2));
}

// A round the server ends at the user's play time-out: the turn closes and the message line says
// that the round has ended.
TEST_F(OnlineRoundTest, ARoundEndedAtAPlayTimeOutSaysSo) {
  testsupport::FakeTableOptions options = waiting_table_options(13);
  options.bottom_timeout_ms = 100;
  options.play_timeout_ends_round = true;
  start_online(options);
  answer_turns = false;
  ASSERT_TRUE(host_a_table());
  app->online()->start_game();
  const auto& model = multi_root()->model();
  ASSERT_TRUE(pump_until([&] {
    const auto& turn = table().state().turn;
    return turn && turn->kind == TurnKind::play;
  }));
  time_out_the_turn(*tables, *table().state().table_id);
  ASSERT_TRUE(pump_until([&] {
    const auto frames = tables->sent_to(account, FakeChannel::table);
    return std::any_of(frames.begin(), frames.end(),
                       [](const auto& f) { return f.event() == "round.ended"; }) &&
           user_has_handled(FakeChannel::table) && !table().state().turn;
  }));
  const std::string said = "The current round has ended!";
  EXPECT_TRUE(pump_until([&] { return model.message == said; }, 2)) << model.message;
  const auto play = model.buttons.find(game::TableButton::play);
  ASSERT_NE(play, model.buttons.end());
  EXPECT_EQ(play->second.enabled, false);
  // Nothing the round's end schedules writes over it.
  pump_until([] { return false; }, 3);
  EXPECT_EQ(model.message, said);
}

// The dealing sound plays over and over while the deal runs and stops when it ends, also after
// an offline deal left its looping on.
TEST_F(OnlineRoundTest, APlayGoesToTheServerAsThePlayButtonIsPressed) {
  start_online(waiting_table_options(5));
  ASSERT_TRUE(host_a_table());
  answer_plays = false;
  app->online()->start_game();
  ASSERT_TRUE(pump_until([&] {
    const auto& turn = table().state().turn;
    return turn && turn->kind == TurnKind::play && multi_root()->user_seat()->awaits_play();
  }));
  const std::size_t sent = frames_from_user().size();
  const double now = clock.now();
  answer_plays = true;
  act();
  // The clock stands still: the play goes out from the press itself.
  EXPECT_TRUE(testsupport::eventually([&] { return frames_from_user().size() > sent; }));
  EXPECT_EQ(clock.now(), now);
  EXPECT_EQ(frames_from_user().back(), expected.back());
  EXPECT_FALSE(table().state().turn.has_value());
}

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
    table().leave();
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
  app::stage_online_trick(table());
  ASSERT_TRUE(pump_until([&] { return table().state().turn.has_value(); }, 60));
  EXPECT_EQ(table().channel(), nullptr);
  EXPECT_EQ(app->sm->current(), QStringLiteral("multi_player"));
  EXPECT_EQ(multi_root()->model().seats[3].nickname, "Ash");
}

}  // namespace
}  // namespace tarnwick::online::testing
