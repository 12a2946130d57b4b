// The daily login streak kept on the server ("last_login_date", "consecutive_login_days"): what
// one session start on a given UTC day sends, and the bonus it earns on the day after the last
// counted one (100 experience points a day in a row, at most 5000).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace tarnwick::signin {

inline constexpr int BONUS_EXP_PER_DAY = 100;
inline constexpr int BONUS_EXP_CAP = 5000;

struct StreakStep {
  // The streak update to send: today and this count; no value: nothing is sent.
  std::optional<long long> new_count;
  bool bonus = false;
  int bonus_exp = 0;
  // Days since the last counted day, when there is a readable one.
  std::optional<long long> days;
  bool unreadable = false;  // a last date or count that could not be read (sent as a new streak)
};

// ISO 8601 date text "YYYY-MM-DD" of a valid day; no value for anything else.
std::optional<std::chrono::sys_days> parse_iso_date(const std::string& text);
std::string iso_date(std::chrono::sys_days day);

StreakStep login_streak(const nlohmann::json& profile, std::chrono::sys_days today);

// "连续登录 5 天，奖励 500 经验值！" / "Consecutive login 5 days, bonus 500 exp awarded!"
std::string bonus_message(long long days, int bonus_exp, bool chinese);

// Today's UTC date by the system clock.
std::chrono::sys_days today_utc();

}  // namespace tarnwick::signin
