/*
 * Settles on a score and a user count within bounds, then leaves the award to the dashboard's
 * rules.
 */
#include <tarnwick/online/round_results.h>

#include <tarnwick/online/payload_limits.h>

#include <algorithm>

namespace tarnwick::online {

dashboard::RoundAward award_online_round(const shell::PlayerRecords& records,
                                         const RoundOutcome& outcome, std::int64_t fallback_score,
                                         const dashboard::LevelParams& params,
                                         std::size_t title_count) {
  // The fallback is clamped too, so -5 counts as 0. A reported score of 0 is kept and does not
  // bring in the fallback.
  const std::int64_t score =
      std::clamp<std::int64_t>(outcome.total_score.value_or(fallback_score), 0, MAX_SCORE);
  return dashboard::award_round(records, outcome.is_in_winning_team, outcome.is_1v3, score,
                                std::clamp(outcome.num_user, 1, MAX_USERS), params, title_count);
}

}  // namespace tarnwick::online
