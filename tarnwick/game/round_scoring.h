// The score of a finished round: the bottom's points for attackers who took the last trick, with
// the multiplier of that trick's lead, the guard against impossible totals, and the three figures
// the server's progress record receives.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace tarnwick::game {

// A round's trick points and plain bottom points above this cannot come from two packs.
inline constexpr int MAX_ROUND_POINTS = 200;
// The attacking side wins the round with this many points or more.
inline constexpr int WINNING_SCORE = 80;

// What the server's progress record of a round receives.
struct RoundProgress {
  int table_score = 0;
  int bottom_score = 0;
  int last_trick_length = 1;
  bool operator==(const RoundProgress&) const = default;
};

// {"table_score", "bottom_score", "last_trick_length"}, in this order.
nlohmann::ordered_json progress_record(const RoundProgress& progress);

struct RoundScore {
  int table_score = 0;
  int bottom_score = 0;
  int last_trick_length = 0;
  bool abnormal = false;
  // The attacking side's total: table_score + bottom_score * 2^last_trick_length, held within an
  // int; 0 for an abnormal round.
  int total = 0;
  // Each within its cap (200, 80, 10); 0, 0, 1 for an abnormal round.
  RoundProgress progress;
};

RoundScore score_round(int table_score, int trick_winner, const std::vector<int>& attack_team,
                       const rulewright::Cards& bottom_cards,
                       const std::vector<rulewright::Trick>& trick_history);

// Whether the user's side won: the attackers with WINNING_SCORE or more, else the host's side.
bool user_wins(int total, bool is_in_attack_team);

}  // namespace tarnwick::game
