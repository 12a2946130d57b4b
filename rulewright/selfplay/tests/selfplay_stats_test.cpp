#include <rulewright/selfplay/selfplay_stats.h>

#include <gtest/gtest.h>

#include <random>

namespace rulewright::selfplay {
namespace {

TEST(SelfplayStats, CountsAttackWinsAboveEightyAndTheMean) {
  SelfPlayStats stats;
  for (int score : {80, 81, 120, 0}) stats.on_round_end(score);
  EXPECT_EQ(stats.rounds(), 4);
  EXPECT_EQ(stats.attack_wins(), 2);
  const std::string line = stats.summary(std::chrono::seconds(2));
  EXPECT_EQ(line, "Self-play: 4 rounds, attack wins 2, mean attack score 70.25, 2 rounds/s");
}

// Untimed, the rounds carry no clock readings; timed, every decision counts at its own cost,
// and its wall-clock time stands beside it.
TEST(SelfplayStats, DecisionsAreTimedOnlyWhenAsked) {
  SelfPlayStats untimed;
  EXPECT_EQ(untimed.decision_clock(), nullptr);
  EXPECT_FALSE(untimed.reads_decisions());
  std::mt19937_64 rng(3);
  play_game(2, rng, &untimed);
  EXPECT_EQ(untimed.own_times().count(), 0);

  SelfPlayStats timed(true);
  ASSERT_NE(timed.decision_clock(), nullptr);
  EXPECT_TRUE(timed.reads_decisions());
  std::mt19937_64 same(3);
  play_game(2, same, &timed);
  EXPECT_GE(timed.own_times().count(), 100);
  EXPECT_GT(timed.slowest_wall_clock().count(), 0);
  EXPECT_GT(timed.own_times().max().count(), 0);
  EXPECT_LE(timed.own_times().quantile(0.999), timed.own_times().max());
  const std::string line = timed.summary(std::chrono::seconds(1));
  EXPECT_NE(line.find("decisions by their own processor time: slowest "), std::string::npos)
      << line;
  EXPECT_NE(line.find(" ms, 99.9th percentile "), std::string::npos) << line;
  EXPECT_NE(line.find("(slowest by the wall clock "), std::string::npos) << line;
}

// What a timed decision reports is the decision's time: a silent stretch before it is not in it.
TEST(DecisionClock, MeasuresTheWorkBetweenItsReadings) {
  const DecisionClock clock;
  const auto mark = clock.start();
  volatile double sink = 0;
  for (int i = 0; i < 2'000'000; ++i) sink = sink + i * 0.5;
  const DecisionTime t = clock.since(mark);
  EXPECT_GT(t.own.count(), 0);
  EXPECT_GT(t.wall.count(), 0);
  EXPECT_GE(clock.reading_cost().count(), 0);
}

}  // namespace
}  // namespace rulewright::selfplay
