// Levels, experience and titles: what one finished round adds to the player's records, and the
// tables behind it. Pure functions; update_player_records applies one round to the process's
// records on the GUI thread.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <cstddef>
#include <optional>
#include <string>

namespace tarnwick::dashboard {

// The built-in experience of a level step, kept when the server gives 0 or less.
inline constexpr int DEFAULT_BASE_LEVEL_EXP = 200;

struct LevelParams {
  int base_level_exp = DEFAULT_BASE_LEVEL_EXP;
  int exp_bonus = 0;
  int exp_additional_max = 1000;
};

LevelParams level_params(const shell::Tunables& tunables);

// base_level_exp × (current_level + 1); a base of 0 or less counts as the built-in one.
long long calculate_next_level_exp(long long current_level, int base_level_exp);
// level^0.6, truncated, + 10.
int desired_levelup_rounds(long long level);
// floor(log2(level / 5)) from level 5 on, else 0; never beyond the last of `title_count` titles.
int title_level_for(long long level, std::size_t title_count);

struct RoundAward {
  shell::PlayerRecords records;
  bool is_level_up = false;
  bool is_title_level_up = false;
  long long exp_award = 0;
};

// The records after one round: experience, levels, title, won and lost rounds, best and worst.
RoundAward award_round(shell::PlayerRecords records, bool is_in_winning_team, bool is_1v3,
                       long long total_score, int num_user, const LevelParams& params,
                       std::size_t title_count);

// "你获得了 N 经验值！" or "You gained N EXP!".
std::string exp_award_message(long long exp_award, bool chinese);

// The server's copy replaces the local records only when it has counted at least as many rounds:
// a round played while the server seemed away is not lost.
shell::PlayerRecords records_to_update(const shell::PlayerRecords& local,
                                       const std::optional<shell::PlayerRecords>& server);

// GUI thread: applies one round to `app.player_records` and answers the award.
RoundAward update_player_records(shell::AppState& app, bool is_in_winning_team, bool is_1v3,
                                 long long total_score, int num_user = 1,
                                 const std::optional<shell::PlayerRecords>& server_records = {});

}  // namespace tarnwick::dashboard
