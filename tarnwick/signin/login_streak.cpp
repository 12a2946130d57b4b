/*
 * Works out what the daily streak should become at a session start. login_streak reads the last
 * counted date from the profile, takes the whole days between it and today, and returns a step
 * that the caller sends and may announce with bonus_message. Nothing here keeps state or sends
 * anything, and today is a parameter, so the result depends on the arguments alone.
 */
#include <tarnwick/signin/login_streak.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace tarnwick::signin {

namespace {
// Far beyond any real streak; keeps the arithmetic below in range for any number a server sends.
constexpr long long MAX_COUNT = 1'000'000'000;
}  // namespace

// The digits are checked before std::stoi runs, so it cannot throw; ok() then refuses days that do
// not exist, such as 2023-02-29.
std::optional<std::chrono::sys_days> parse_iso_date(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const std::chrono::year_month_day ymd{
      std::chrono::year{std::stoi(text.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
      std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

std::string iso_date(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

StreakStep login_streak(const nlohmann::json& profile, std::chrono::sys_days today) {
  StreakStep step;
  std::string last;
  if (const auto it = profile.find("last_login_date"); it != profile.end() && it->is_string())
    last = it->get<std::string>();
  if (last.empty()) {
    step.new_count = 0;
    return step;
  }
  const auto last_day = parse_iso_date(last);
  if (!last_day) {
    step.unreadable = true;
    step.new_count = 0;
    return step;
  }
  // A difference of zero or less, a last date in the future included, matches neither branch and
  // leaves new_count empty.
  step.days = (today - *last_day).count();
  if (*step.days >= 2) {
    step.new_count = 0;
  } else if (*step.days == 1) {
    long long count = 0;
    if (const auto it = profile.find("consecutive_login_days"); it != profile.end()) {
      // An absent or null count is 0; another non-integer is also 0 but sets unreadable.
      if (it->is_number_integer())
        count = std::clamp<long long>(it->get<long long>(), 0, MAX_COUNT);
      else if (!it->is_null())
        step.unreadable = true;
    }
    step.new_count = count + 1;
    step.bonus = true;
    // A stored count of 4 becomes 5 and earns 500; one of 59 becomes 60, and 6000 is cut to 5000.
    step.bonus_exp =
        static_cast<int>(std::min<long long>(BONUS_EXP_PER_DAY * *step.new_count, BONUS_EXP_CAP));
  }
  return step;
}

std::string bonus_message(long long days, int bonus_exp, bool chinese) {
  if (chinese) {
    return "连续登录 " + std::to_string(days) + " 天，奖励 " + std::to_string(bonus_exp) +
           " 经验值！";
  }
  return "Consecutive login " + std::to_string(days) + " days, bonus " + std::to_string(bonus_exp) +
         " exp awarded!";
}

std::chrono::sys_days today_utc() {
  return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

}  // namespace tarnwick::signin
