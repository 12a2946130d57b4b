/*
 * Checks the login streak rules by running stored profiles against one fixed day, then the date
 * and message helpers. login_streak() turns the last login date and the day count of a profile
 * into a new count and a bonus.
 */
#include <tarnwick/signin/login_streak.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace tarnwick::signin;
using namespace std::chrono;

// The day after a leap day, so that "yesterday" lies across a month's end.
constexpr sys_days TODAY = sys_days{year{2024} / March / 1};

struct StreakCase {
  nlohmann::json profile;
  // nullopt means no new count, for a last login today or later. It differs from 0, which starts
  // the streak over.
  std::optional<long long> new_count;
  int bonus_exp;  // 0: no bonus
};

TEST(LoginStreak, OneSessionStartADay) {
  // The bonus is 100 exp for each day, up to 5000: 4 days become 5 and give 500, while 60 become
  // 61 and still give 5000. After a login yesterday, a count that is missing, negative or not a
  // number is taken as 0 and becomes 1. A gap or an unreadable date, such as 2024-02-30, gives 0
  // and no bonus.
  const StreakCase cases[] = {
      {{}, 0, 0},
      {{{"last_login_date", ""}}, 0, 0},
      {{{"last_login_date", nullptr}, {"consecutive_login_days", 7}}, 0, 0},
      {{{"last_login_date", "2024-02-29"}, {"consecutive_login_days", 4}}, 5, 500},
      {{{"last_login_date", "2024-02-29"}}, 1, 100},
      {{{"last_login_date", "2024-02-29"}, {"consecutive_login_days", 49}}, 50, 5000},
      {{{"last_login_date", "2024-02-29"}, {"consecutive_login_days", 60}}, 61, 5000},
      {{{"last_login_date", "2024-02-29"}, {"consecutive_login_days", -3}}, 1, 100},
      {{{"last_login_date", "2024-02-29"}, {"consecutive_login_days", "many"}}, 1, 100},
      {{{"last_login_date", "2024-02-27"}, {"consecutive_login_days", 10}}, 0, 0},
      {{{"last_login_date", "2024-03-01"}, {"consecutive_login_days", 10}}, std::nullopt, 0},
      {{{"last_login_date", "2024-03-05"}, {"consecutive_login_days", 10}}, std::nullopt, 0},
      {{{"last_login_date", "yesterday"}, {"consecutive_login_days", 10}}, 0, 0},
      {{{"last_login_date", "2024-02-30"}}, 0, 0},
  };
  for (const auto& c : cases) {
    const StreakStep step = login_streak(c.profile, TODAY);
    EXPECT_EQ(step.new_count, c.new_count) << c.profile;
    EXPECT_EQ(step.bonus, c.bonus_exp > 0) << c.profile;
    EXPECT_EQ(step.bonus_exp, c.bonus_exp) << c.profile;
  }
}

TEST(LoginStreak, DatesAndMessages) {
  EXPECT_EQ(iso_date(TODAY), "2024-03-01");
  EXPECT_EQ(parse_iso_date("2023-12-31"), sys_days{year{2023} / December / 31});
  // A month needs both its digits, and it has to exist.
  EXPECT_FALSE(parse_iso_date("2023-1-31"));
  EXPECT_FALSE(parse_iso_date("2023-13-01"));
  EXPECT_EQ(bonus_message(5, 500, false), "Consecutive login 5 days, bonus 500 exp awarded!");
  EXPECT_EQ(bonus_message(5, 500, true), "连续登录 5 天，奖励 500 经验值！");
}

}  // namespace
