/*
 * Turns a round's trick points, last winner and bottom into the attackers' total and the capped
 * figures for the server. The total then decides which side has won.
 */
#include <tarnwick/game/round_scoring.h>

#include <rulewright/rules/scoring.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace tarnwick::game {

RoundScore score_round(int table_score, int trick_winner, const std::vector<int>& attack_team,
                       const rulewright::Cards& bottom_cards,
                       const std::vector<rulewright::Trick>& trick_history) {
  RoundScore s;
  s.table_score = table_score;
  // When the host's side takes the last trick, bottom points and length both stay 0 and the total
  // is the trick points alone.
  if (std::find(attack_team.begin(), attack_team.end(), trick_winner) != attack_team.end()) {
    // The bottom is wrapped as a trick of one play so that the trick scorer can count it.
    s.bottom_score = rulewright::calculate_score(rulewright::Trick{{trick_winner, bottom_cards}});
    if (!trick_history.empty() && !trick_history.back().empty())
      s.last_trick_length = static_cast<int>(trick_history.back().front().second.size());
  }
  // Tested before the multiplier: a plain sum of 200 passes, 201 does not.
  if (s.table_score + s.bottom_score > MAX_ROUND_POINTS) {
    s.abnormal = true;
    s.total = 0;
    s.progress = {0, 0, 1};
    return s;
  }
  const std::int64_t total =
      rulewright::calculate_total_score(s.table_score, s.bottom_score, s.last_trick_length);
  s.total = static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
  // The caps touch only the server's figures: a lead of 12 cards is sent as 10 but multiplies the
  // total in full.
  s.progress = {std::min(s.table_score, 200), std::min(s.bottom_score, 80),
                std::min(s.last_trick_length, 10)};
  return s;
}

nlohmann::ordered_json progress_record(const RoundProgress& progress) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["table_score"] = progress.table_score;
  record["bottom_score"] = progress.bottom_score;
  record["last_trick_length"] = progress.last_trick_length;
  return record;
}

bool user_wins(int total, bool is_in_attack_team) {
  return total >= WINNING_SCORE ? is_in_attack_team : !is_in_attack_team;
}

}  // namespace tarnwick::game
