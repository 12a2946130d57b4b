#include <rulewright/selfplay/selfplay_stats.h>

#include <gtest/gtest.h>

namespace rulewright::selfplay {
namespace {

TEST(SelfplayStats, CountsAttackWinsAboveEightyAndTheMean) {
  SelfPlayStats stats;
  for (int score : {80, 81, 120, 0}) stats.on_round_end(score);
  EXPECT_EQ(stats.rounds(), 4);
  EXPECT_EQ(stats.attack_wins(), 2);
  const std::string line = stats.summary(std::chrono::seconds(2));
  EXPECT_NE(line.find("4 rounds, attack wins 2, mean attack score 70.25, 2 rounds/s"),
            std::string::npos)
      << line;
}

// A decision that only looked slow (the thread was preempted) is played again and counts at
// its own cost; the wall-clock figure is kept beside it.
TEST(SelfplayStats, ASlowLookingDecisionIsTimedAgain) {
  SelfPlayStats stats;
  RuleBasedBot bot(0, "♥", "7");
  bot.hand = {Card("A", "♠")};
  stats.on_decision(bot, {}, bot.hand, std::chrono::milliseconds(50));
  EXPECT_EQ(stats.slowest_wall_clock(), std::chrono::milliseconds(50));
  EXPECT_LT(stats.slowest_decision(), std::chrono::milliseconds(50));
  stats.on_decision(bot, {}, bot.hand, std::chrono::microseconds(3));
  EXPECT_EQ(stats.slowest_wall_clock(), std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace rulewright::selfplay
