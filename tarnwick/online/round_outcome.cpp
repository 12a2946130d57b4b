/*
 * Copies a round result into an outcome and clamps its two numbers on the way.
 */
#include <tarnwick/online/round_outcome.h>

#include <tarnwick/online/payload_limits.h>

#include <algorithm>
#include <cstdint>

namespace tarnwick::online {

RoundOutcome round_outcome(const RoundResult& result) {
  RoundOutcome outcome;
  outcome.is_in_winning_team = result.is_winner;
  outcome.is_1v3 = result.is_1v3;
  // Without a score the field stays unset, so award_online_round() can put its fallback there.
  if (result.total_attack_score)
    outcome.total_score = std::clamp<std::int64_t>(*result.total_attack_score, 0, MAX_SCORE);
  outcome.num_user = std::clamp(result.num_user, 1, MAX_USERS);
  return outcome;
}

}  // namespace tarnwick::online
