/*
 * Runs replay_tricks on a round thread with a virtual clock and a recording view, then checks what
 * was drawn, how much time passed and the returned flag. Each test launches the replay with start
 * and reads the results only after finish.
 */
#include <tarnwick/game/tests/game_test_texts.h>
#include <tarnwick/game/tests/round_fixture.h>
#include <tarnwick/game/trick_replay.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game_test::RecordingView;
using game_test::RoundThread;
using rulewright::Trick;
using tarnwick::game::replay_tricks;
using testsupport::cards;

class TrickReplayTest : public ::testing::Test {
 protected:
  TrickReplayTest() { game_test::reset_round_state(); }
  void start(std::vector<Trick> history, std::optional<Trick> in_progress) {
    // The history and the trick in progress are captured by copy, because start's parameters are
    // gone once it returns.
    round.start([this, history, in_progress](const tarnwick::game::RoundControl& control) {
      finished = replay_tricks(history, in_progress, control);
    });
  }
  const Trick trick = {{0, cards("AS")}, {1, cards("3S")}, {2, cards("4S")}, {3, cards("6S")}};
  testsupport::VirtualClock clock;
  RecordingView view;
  // Built from the clock and the view, so it is declared after them and destroyed before them.
  RoundThread round{clock, view};
  bool finished = false;
};

TEST_F(TrickReplayTest, NothingToReplayShowsNothing) {
  start({}, std::nullopt);
  ASSERT_TRUE(round.finish(0));
  EXPECT_TRUE(finished);
  EXPECT_TRUE(view.lines().empty());
}

TEST_F(TrickReplayTest, ThreeTricksTakeTwelveSecondsAndEndWithEmptyBoxes) {
  start({trick, trick, trick}, std::nullopt);
  ASSERT_TRUE(round.finish());
  // Three tricks of four plays at one second a play: 3 * 4 * 1.0 = 12.
  EXPECT_NEAR(clock.now(), 12, 1e-6);
  const auto lines = view.lines();
  EXPECT_EQ(lines.front(), "clear_tricks");
  EXPECT_EQ(lines[1], "message " + game_test::text("show_trick_history_message"));
  EXPECT_EQ(lines[lines.size() - 2], "clear_tricks");
  EXPECT_EQ(lines.back(), "message " + game_test::text("complete_trick_history_message"));
  EXPECT_EQ(view.lines_starting("trick ").size(), 12u);
}

TEST_F(TrickReplayTest, AnEmptyHistoryWithATrickInProgressReplaysThatTrick) {
  start({}, Trick{{2, cards("KH")}, {3, cards("AH")}});
  ASSERT_TRUE(round.finish());
  EXPECT_NEAR(clock.now(), 2, 1e-6);
  // The whole two-play trick is passed with each play; only the player changes, 2 and then 3.
  EXPECT_EQ(view.lines_starting("trick "),
            (std::vector<std::string>{"trick 2 of 2", "trick 3 of 2"}));
}

TEST_F(TrickReplayTest, AStopClearsTheBoxesAndLeavesOutTheClosingNotice) {
  start({trick, trick}, std::nullopt);
  // Plays are drawn at 0, 1 and 2 seconds, so the stop falls within the first trick's third pause.
  round.run_for(2.5);
  round.request_stop();
  ASSERT_TRUE(round.finish(0));
  EXPECT_FALSE(finished);
  EXPECT_EQ(view.lines().back(), "clear_tricks");
  EXPECT_EQ(view.last_message(), game_test::text("show_trick_history_message"));
}

}  // namespace
