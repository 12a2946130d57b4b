/*
 * Checks how a round's result is bounded into an outcome and how that outcome is turned into an
 * award. The expected awards come from calling dashboard::award_round directly with the values the
 * online path should arrive at.
 */
#include <tarnwick/online/round_outcome.h>
#include <tarnwick/online/round_results.h>

#include <gtest/gtest.h>

namespace tarnwick::online {
namespace {

TEST(RoundResults, HostileNumbersAreBoundedBeforeTheRecords) {
  // Two to the power 40 comes down to the largest signed 32-bit value and 1000 users to 4; below,
  // -7 rises to 0 and -3 users to 1.
  const RoundOutcome o = round_outcome(RoundResult{true, false, std::int64_t{1} << 40, 1000});
  EXPECT_EQ(o.num_user, 4);
  EXPECT_EQ(o.total_score, 2147483647);
  EXPECT_EQ(round_outcome(RoundResult{false, false, -7, -3}), (RoundOutcome{false, false, 0, 1}));
}

TEST(RoundResults, TheAwardIsTheDashboardsAndAMissingScoreTakesTheFallback) {
  const shell::PlayerRecords records;
  const dashboard::LevelParams params;
  const RoundOutcome outcome{true, false, std::nullopt, 2};
  const auto award = award_online_round(records, outcome, 120, params, 10);
  // The outcome has no score, so the fallback of 120 stands in its place here.
  const auto expected = dashboard::award_round(records, true, false, 120, 2, params, 10);
  EXPECT_EQ(award.records, expected.records);
  EXPECT_EQ(award.exp_award, expected.exp_award);
  EXPECT_EQ(award.records.total_winning_rounds, 1);
  EXPECT_EQ(award.records.best_winning_score, 120);
}

TEST(RoundResults, AHostileUserCountCannotFloodTheLevels) {
  const shell::PlayerRecords records;
  const dashboard::LevelParams params;
  const auto bounded =
      award_online_round(records, {true, true, 2147483647, 1 << 30}, 0, params, 10);
  const auto four = dashboard::award_round(records, true, true, 2147483647, 4, params, 10);
  EXPECT_EQ(bounded.records, four.records);
}

}  // namespace
}  // namespace tarnwick::online
