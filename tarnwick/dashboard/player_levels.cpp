/*
 * Turns a finished round into experience, levels and titles. update_player_records is the way in
 * for the stored records: it picks the local or the server's copy, has award_round work on it by
 * value, and writes the result back. The award grows with the experience the current level needs,
 * so higher levels do not slow to a halt. Sums are done in long long and clamped when they go back
 * into the int fields.
 */
#include <tarnwick/dashboard/player_levels.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwick::dashboard {

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int clamp_int(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// Losers get a flat 40, or 140 in 1v3. For winners the score sets the amount, and not in rising
// order: below 5 gives 200, 5 to 39 gives 120, 40 to 79 gives 80. A 1v3 win adds 200.
long long score_exp(bool is_in_winning_team, bool is_1v3, long long total_score) {
  if (!is_in_winning_team) return 40 + (is_1v3 ? 100 : 0);
  long long exp = 200;
  if (total_score >= 80) {
    // Grows by 80 for each full 40 points: 80 to 119 gives 80, 120 gives 160, 200 gives 320.
    exp = 80 * static_cast<long long>(std::floor(static_cast<double>(total_score) / 40.0 - 1.0));
  } else if (total_score >= 40) {
    exp = 80;
  } else if (total_score >= 5) {
    exp = 120;
  }
  return exp + (is_1v3 ? 200 : 0);
}

}  // namespace

LevelParams level_params(const shell::Tunables& tunables) {
  return {tunables.BASE_LEVEL_EXP > 0 ? tunables.BASE_LEVEL_EXP : DEFAULT_BASE_LEVEL_EXP,
          tunables.EXP_BONUS, tunables.EXP_ADDITIONAL_MAX};
}

// The need rises by one base per level: with a base of 1000, level 0 needs 1000 and level 4 needs
// 5000. A base of zero or less is replaced here too, since LevelParams may not come from
// level_params.
long long calculate_next_level_exp(long long current_level, int base_level_exp) {
  const long long base = base_level_exp > 0 ? base_level_exp : DEFAULT_BASE_LEVEL_EXP;
  return base * (current_level + 1);
}

// Grows slowly with the level: level 0 gives 10, and level 10 gives 13, as 10 to the power 0.6 is
// 3.98.
int desired_levelup_rounds(long long level) {
  return static_cast<int>(std::trunc(std::pow(static_cast<double>(level), 0.6))) + 10;
}

// Each title takes twice the level of the one before: levels below 10 give 0, 10 to 19 give 1, 20
// to 39 give 2. The result stays within the list of titles, and is 0 when the list is empty.
int title_level_for(long long level, std::size_t title_count) {
  int title = 0;
  if (level >= 5) title = static_cast<int>(std::floor(std::log2(static_cast<double>(level) / 5.0)));
  const int last = title_count == 0 ? 0 : static_cast<int>(title_count) - 1;
  return std::clamp(title, 0, last);
}

RoundAward award_round(shell::PlayerRecords records, bool is_in_winning_team, bool is_1v3,
                       long long total_score, int num_user, const LevelParams& params,
                       std::size_t title_count) {
  RoundAward award;
  const long long next_level_exp =
      calculate_next_level_exp(records.current_level, params.base_level_exp);
  const int desired_rounds = desired_levelup_rounds(records.current_level);
  // At level 9 with a base of 1000, the next level needs 10000 and desired_rounds is 13, so 6000 /
  // 1300 is cut to 4. The least value of 1 matters at low levels, where the quotient can fall
  // below one and would wipe out the award.
  const long long exp_scalar = std::max<long long>(
      1, static_cast<long long>(
             std::trunc(0.6 * static_cast<double>(next_level_exp) / (desired_rounds * 100.0))));
  records.next_level_exp = clamp_int(next_level_exp);

  long long additional_exp = score_exp(is_in_winning_team, is_1v3, total_score);
  if (is_in_winning_team) {
    ++records.total_winning_rounds;
    if (total_score > records.best_winning_score)
      records.best_winning_score = clamp_int(total_score);
  } else {
    ++records.total_losing_rounds;
    // A higher score counts as worse for the losing side, so this too keeps the maximum.
    if (total_score > records.worst_losing_score)
      records.worst_losing_score = clamp_int(total_score);
  }
  // The cap applies before the number of users and the bonus come in. With a cap of 250, a 320
  // win, 4 users, a bonus of 10 and a scalar of 4, the award is (250 * 4 + 10) * 4 = 4040.
  additional_exp = std::min<long long>(additional_exp, params.exp_additional_max);
  award.exp_award = (additional_exp * num_user + params.exp_bonus) * exp_scalar;

  long long exp = static_cast<long long>(records.current_exp) + award.exp_award;
  const long long temp_exp = exp;
  long long level = records.current_level;
  long long next = next_level_exp;
  // One award can lift several levels, and the rest carries over: 2500 at level 0 with a base of
  // 1000 becomes level 1 with 1500 of 2000. The test on next keeps the loop from running forever
  // if the need is not positive.
  while (exp >= next && next > 0) {
    ++level;
    exp -= next;
    next = calculate_next_level_exp(level, params.base_level_exp);
  }
  records.current_level = clamp_int(level);
  records.current_exp = clamp_int(exp);
  records.next_level_exp = clamp_int(next);
  // exp is below its starting value only if the loop took off at least one level's need.
  award.is_level_up = exp < temp_exp;

  const int title_level = title_level_for(records.current_level, title_count);
  // Titles only go up here; a stored title above the computed one stays.
  if (records.current_title_level < title_level) {
    records.current_title_level = title_level;
    award.is_title_level_up = true;
  }
  award.records = records;
  return award;
}

std::string exp_award_message(long long exp_award, bool chinese) {
  const std::string n = std::to_string(exp_award);
  return chinese ? "你获得了 " + n + " 经验值！" : "You gained " + n + " EXP!";
}

// The copy with more rounds played is taken as the newer one, and the server wins a tie. With 12
// rounds on the server and 13 locally, the local copy stays, so its latest round is not lost.
shell::PlayerRecords records_to_update(const shell::PlayerRecords& local,
                                       const std::optional<shell::PlayerRecords>& server) {
  if (!server) return local;
  const auto rounds = [](const shell::PlayerRecords& r) {
    return static_cast<long long>(r.total_winning_rounds) + r.total_losing_rounds;
  };
  return rounds(*server) >= rounds(local) ? *server : local;
}

RoundAward update_player_records(shell::AppState& app, bool is_in_winning_team, bool is_1v3,
                                 long long total_score, int num_user,
                                 const std::optional<shell::PlayerRecords>& server_records) {
  const LevelParams params = level_params(app.game.get().tunables);
  const std::size_t title_count = app.texts.get().player_level_titles().size();
  // Choosing the copy, awarding the round and storing the result happen inside one call of with,
  // so the award is based on the same records it replaces.
  return app.player_records.with([&](shell::PlayerRecords& records) {
    RoundAward award = award_round(records_to_update(records, server_records), is_in_winning_team,
                                   is_1v3, total_score, num_user, params, title_count);
    records = award.records;
    return award;
  });
}

}  // namespace tarnwick::dashboard
