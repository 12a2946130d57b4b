/*
 * Runs the user's turn, HumanPlayer::play, on a virtual clock and checks the cards it returns and
 * what it shows. A turn publishes its hand through turn_hand while it waits and ends by a
 * confirmed selection, by auto-play, by the time-out or by a stop. The tests act as the table:
 * they set the seat's events or the shared round state while the turn waits, then let it finish.
 * Auto-play lives in the shared round, so it outlasts the turn that switched it on.
 */
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/tests/game_test_texts.h>
#include <tarnwick/game/tests/round_fixture.h>
#include <tarnwick/shell/app_state.h>
#include <testsupport/cards/card_notation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using game_test::RecordingView;
using game_test::RoundThread;
using rulewright::Cards;
using rulewright::Trick;
using tarnwick::game::HumanPlayer;
using tarnwick::shell::app_state;
using tarnwick::shell::RoundState;
using testing::Contains;
using testsupport::cards;
using testsupport::notation;

TEST(HumanSeatTest, ANewSeatStartsEmptyAndSharesNothingWithTheLastOne) {
  auto first = std::make_shared<HumanPlayer>(0, "♥", "7");
  EXPECT_EQ(first->player_id, 0);
  EXPECT_TRUE(first->hand.empty());
  EXPECT_TRUE(first->partner_id.empty());
  EXPECT_EQ(first->score, 0);
  EXPECT_EQ(first->calling_card_counts, rulewright::CallingCardCounts{});
  EXPECT_EQ(first->suit_empty_players, rulewright::SuitEmptyPlayers{});
  EXPECT_TRUE(first->nickname.empty());
  EXPECT_EQ(first->player_records, nullptr);
  EXPECT_FALSE(first->is_anti_called || first->has_anti_called());
  EXPECT_FALSE(first->ready_to_play.is_set() || first->ready_to_assign_bottom.is_set() ||
               first->ready_to_show_trick_history.is_set());
  EXPECT_FALSE(first->turn_hand());

  first->hand = cards("AS");
  // Leaves a card and a pending event on the first seat, so that anything shared between seats
  // would appear on the second.
  first->ready_to_play.set(cards("AS"));
  auto second = std::make_shared<HumanPlayer>(0, "♥", "7");
  EXPECT_TRUE(second->hand.empty());
  EXPECT_FALSE(second->ready_to_play.is_set());
}

// One seat with five cards and a turn that can be started, watched and ended. The three spades let
// a ♠ lead be followed, and the other suits show when it is not.
class HumanTurnTest : public ::testing::Test {
 protected:
  HumanTurnTest() {
    game_test::reset_round_state();
    seat->hand = cards("AS KS 5S 3H 9D");
  }

  void start_turn(Trick trick = {}, bool is_multi = false) {
    round.start([this, trick, is_multi](const tarnwick::game::RoundControl& control) {
      // The control must be on the seat before play is called, since play gets just the trick and
      // the table kind as arguments.
      seat->control = control;
      result = seat->play(trick, is_multi);
    });
  }
  // Until the turn waits for the user.
  void until_waiting() {
    // The seat has a turn hand just while it waits, so this marks the moment from which a
    // confirmation belongs to this turn.
    ASSERT_TRUE(round.run_for(1, [this] { return seat->turn_hand().has_value(); }));
  }
  void confirm(const char* selection) { seat->ready_to_play.set(cards(selection)); }
  static bool auto_play() {
    return app_state().round.with([](const RoundState& r) { return r.is_auto_play; });
  }

  testsupport::VirtualClock clock;
  RecordingView view;
  RoundThread round{clock, view};
  std::shared_ptr<HumanPlayer> seat = std::make_shared<HumanPlayer>(0, "♥", "7");
  Cards result;
};

TEST_F(HumanTurnTest, AConfirmedPlayIsTheSelectionAsConfirmedAndTheTurnIsTheTablesCurrentOne) {
  view.selected = 1;  // a card the user tapped before the turn
  const Trick trick = {{3, cards("QS")}};
  start_turn(trick);
  until_waiting();
  EXPECT_EQ(view.selection_size(), 0u) << "an earlier selection is dropped";
  EXPECT_EQ(notation(*seat->turn_hand()), "AS KS 5S 3H 9D");
  app_state().round.with([&](const RoundState& r) {
    EXPECT_EQ(r.human_player, seat);
    EXPECT_EQ(r.trick_in_progress, trick);
  });
  // The event carries its own cards, so the selection count changed on the next line cannot alter
  // the play.
  confirm("5S");
  view.selected = 2;  // a change after the confirmation changes nothing
  ASSERT_TRUE(round.finish());
  EXPECT_EQ(notation(result), "5S");
  EXPECT_EQ(notation(seat->hand), "AS KS 5S 3H 9D") << "the caller takes the cards out";
  EXPECT_FALSE(seat->turn_hand());
  EXPECT_THAT(view.lines(), Contains("message " + game_test::text("play_message_0")));
  EXPECT_EQ(view.lines_starting("button play"),
            (std::vector<std::string>{"button play enabled", "button play disabled"}));
}

TEST_F(HumanTurnTest, AThrowPlaysWhatTheVerdictThatCameWithTheEventSays) {
  struct Case {
    tarnwick::game::ThrowVerdict verdict;
    const char* played;
  };
  // The first verdict replaces the thrown AS KS by KS alone; the second lets both cards stand. The
  // notice is kept on the seat in both cases.
  const Case cases[] = {
      {{true, cards("KS"), "failed"}, "KS"},
      {{false, {}, "held"}, "AS KS"},
  };
  for (const Case& c : cases) {
    RoundThread turn(clock, view);
    turn.start([this](const tarnwick::game::RoundControl& control) {
      seat->control = control;
      result = seat->play({});
    });
    ASSERT_TRUE(turn.run_for(1, [this] { return seat->turn_hand().has_value(); }));
    // The verdict travels with the cards in one event, so the turn cannot pair a selection with
    // the verdict on another.
    seat->ready_to_play.set(cards("AS KS"), c.verdict);
    ASSERT_TRUE(turn.finish());
    EXPECT_EQ(notation(result), c.played);
    EXPECT_EQ(seat->take_flush_notice(), c.verdict.flush_notice) << "left for the trick";
  }
}

TEST_F(HumanTurnTest, WithNoInputTheSixHundredthTickHandsTheTurnToTheComputer) {
  start_turn({{1, cards("QS")}});
  ASSERT_TRUE(round.finish());
  // 600 ticks of 0.1 seconds.
  EXPECT_NEAR(clock.now(), 60.0, 1e-6);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].suit(), "♠") << "the computer follows suit";
  // play returns the cards without removing them, also when the computer chose them.
  EXPECT_EQ(notation(seat->hand), "AS KS 5S 3H 9D");
  EXPECT_TRUE(auto_play());
  EXPECT_EQ(view.last_message(), game_test::text("play_message_6"));
  EXPECT_THAT(view.lines(), Contains("button history disabled"));
  EXPECT_THAT(view.lines(), Contains("button auto_play enabled"));
  EXPECT_THAT(view.lines(), Contains("text auto_play " + game_test::text("manual_button_text")));

  // The next turn of the round plays by itself after one tick.
  RoundThread next(clock, view);
  // The clock already stands at 60, so the second turn is measured from here. It takes one tick
  // because the time-out left auto-play on.
  const double start = clock.now();
  next.start([this](const tarnwick::game::RoundControl& control) {
    seat->control = control;
    result = seat->play({});
  });
  ASSERT_TRUE(next.finish());
  EXPECT_NEAR(clock.now() - start, 0.1, 1e-6);
  EXPECT_EQ(result.size(), 1u);
}

TEST_F(HumanTurnTest, AtAnOnlineTableTheTimeOutLeavesTheAutoPlayButtonAlone) {
  // The second argument marks an online table.
  start_turn({}, true);
  ASSERT_TRUE(round.finish());
  EXPECT_TRUE(view.lines_starting("button auto_play").empty());
  EXPECT_TRUE(view.lines_starting("text auto_play").empty());
}

TEST_F(HumanTurnTest, AutoPlaySwitchedOnDuringTheWaitPlaysAtTheNextTick) {
  start_turn();
  // Five ticks pass with the turn waiting. The flag set after them is seen at the sixth, hence
  // 0.6.
  round.run_for(0.5);
  app_state().round.with([](RoundState& r) { r.is_auto_play = true; });
  ASSERT_TRUE(round.finish());
  EXPECT_NEAR(clock.now(), 0.6, 1e-6);
  EXPECT_EQ(result.size(), 1u);
  // This message belongs to the time-out and must not appear when auto-play was switched on by
  // hand.
  EXPECT_TRUE(view.lines_starting("message " + game_test::text("play_message_6")).empty());
}

TEST_F(HumanTurnTest, UnderAutoPlayTheTurnShowsNothingAndKeepsAPendingReplay) {
  app_state().round.with([](RoundState& r) { r.is_auto_play = true; });
  seat->ready_to_show_trick_history.set();
  start_turn();
  ASSERT_TRUE(round.finish());
  EXPECT_NEAR(clock.now(), 0.1, 1e-6);
  // One message with empty text: the line is cleared and no prompt follows.
  EXPECT_EQ(view.lines_starting("message "), std::vector<std::string>{"message "});
  EXPECT_TRUE(view.lines_starting("button play enabled").empty());
  // The replay request is neither served nor lost; it waits for a turn that the user plays.
  EXPECT_TRUE(seat->ready_to_show_trick_history.is_set());
}

TEST_F(HumanTurnTest, AReplayRequestShowsTheChosenTricksAndTheTrickInProgress) {
  const Trick finished = {{0, cards("AS")}, {1, cards("3S")}, {2, cards("4S")}, {3, cards("6S")}};
  app_state().round.with([&](RoundState& r) { r.trick_history = {finished, finished, finished}; });
  // Two of the three finished tricks are to be shown. That gives 2 × 4 plays and the one card of
  // the trick in progress, nine in all.
  app_state().game.with([](tarnwick::shell::GameParams& g) { g.tunables.num_tricks_chosen = 2; });
  start_turn({{2, cards("KH")}});
  until_waiting();
  view.selected = 1;
  seat->ready_to_show_trick_history.set();
  // The request is cleared when the replay is over, which serves as the signal that the turn is
  // back with the user.
  ASSERT_TRUE(round.run_for(30, [this] { return !seat->ready_to_show_trick_history.is_set(); }));
  EXPECT_EQ(view.selection_size(), 0u);
  EXPECT_EQ(view.lines_starting("trick ").size(), 2u * 4u + 1u);
  EXPECT_EQ(view.last_message(), game_test::text("play_message_0"));
  // 0.1 s tick, then 9 plays a second, then 2 s; the 3 s pause follows.
  EXPECT_NEAR(clock.now(), 0.1 + 9 + 2, 1e-6);
  // Confirmed while the pause after the replay is still to come, and it must not be lost.
  confirm("AS");
  ASSERT_TRUE(round.finish());
  EXPECT_EQ(notation(result), "AS");
}

TEST_F(HumanTurnTest, AStopEndsTheTurnInEveryWaitWithNoCards) {
  // On entry: nothing but the table's current turn changes.
  {
    RoundThread stopped(clock, view);
    // Stopped before it starts, so play must return before it drops the user's selection or shows
    // anything.
    stopped.request_stop();
    view.selected = 1;
    stopped.start([this](const tarnwick::game::RoundControl& control) {
      seat->control = control;
      result = seat->play({{1, cards("QS")}});
    });
    ASSERT_TRUE(stopped.finish(0));
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(view.selection_size(), 1u);
    EXPECT_TRUE(view.lines().empty());
    EXPECT_EQ(
        app_state().round.with([](const RoundState& r) { return r.trick_in_progress.size(); }), 1u);
  }
  // While it waits for the user.
  start_turn();
  until_waiting();
  round.request_stop();
  ASSERT_TRUE(round.finish(0));
  EXPECT_TRUE(result.empty());
  EXPECT_FALSE(seat->turn_hand());
}

TEST_F(HumanTurnTest, AStopDuringAReplayEndsTheTurn) {
  const Trick finished = {{0, cards("AS")}, {1, cards("3S")}, {2, cards("4S")}, {3, cards("6S")}};
  app_state().round.with([&](RoundState& r) { r.trick_history = {finished}; });
  // More tricks are asked for than the one in the history. Its four plays take four seconds, so
  // the stop after 2.5 falls in the middle of them.
  app_state().game.with([](tarnwick::shell::GameParams& g) { g.tunables.num_tricks_chosen = 5; });
  start_turn();
  until_waiting();
  seat->ready_to_show_trick_history.set();
  round.run_for(2.5);
  round.request_stop();
  ASSERT_TRUE(round.finish(0));
  EXPECT_TRUE(result.empty());
  // A stopped turn still switches its play button off, but does not announce the replay as
  // complete.
  EXPECT_EQ(view.lines().back(), "button play disabled");
  EXPECT_NE(view.last_message(), game_test::text("complete_trick_history_message"));
}

}  // namespace
