// The long run of the self-play invariants, outside CI (label "long").
#include <rulewright/bot/self_play.h>

#include <rulewright/bot/tests/round_invariants.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

TEST(SelfPlayLong, TwoHundredThousandRoundsKeepEveryInvariant) {
  testing::RoundInvariants invariants;
  std::mt19937_64 rng(77);
  play_game(200000, rng, &invariants);
  EXPECT_EQ(invariants.rounds, 200000);
  for (const std::string& f : invariants.faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace rulewright
