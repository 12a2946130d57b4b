/*
 * Pins down the arithmetic of experience, levels and titles with fixed numbers, from the small
 * formulas up to whole round awards. award_round takes the records before a round and returns new
 * ones together with the gain and the level-up and title-up flags, so each check compares its
 * result with values worked out by hand. The last test covers the choice between local records and
 * a server copy. A change to any formula has to be matched in these tables.
 */
#include <tarnwick/dashboard/player_levels.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::dashboard;
using tarnwick::shell::PlayerRecords;

// The number of titles, not the highest index: title levels run from 0 to 15.
constexpr std::size_t TITLES = 16;

TEST(PlayerLevels, TheLevelTables) {
  // The step grows as base * (level + 1): 200 * 2 = 400 at level 1 and 200 * 11 = 2200 at level
  // 10.
  EXPECT_EQ(calculate_next_level_exp(1, 200), 400);
  EXPECT_EQ(calculate_next_level_exp(10, 200), 2200);
  EXPECT_EQ(calculate_next_level_exp(1, 0), 400) << "a base of 0 keeps the built-in one";
  EXPECT_EQ(calculate_next_level_exp(1, -5), 400);
  for (const auto& [level, rounds] :
       std::vector<std::pair<int, int>>{{1, 11}, {10, 13}, {20, 16}, {50, 20}})
    EXPECT_EQ(desired_levelup_rounds(level), rounds) << level;
  // Titles start at level 10 and each further one needs twice the level: 10, 20, 40, 80. Level 159
  // is therefore still title 4.
  for (const auto& [level, title] : std::vector<std::pair<int, int>>{
           {4, 0}, {5, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {40, 3}, {80, 4}, {159, 4}})
    EXPECT_EQ(title_level_for(level, TITLES), title) << level;
  EXPECT_EQ(title_level_for(5 << 20, TITLES), 15) << "never beyond the title table";
  // With an empty title table the result stays at 0 instead of dropping to -1.
  EXPECT_EQ(title_level_for(100, 0), 0);
}

TEST(PlayerLevels, TheWorkedAwards) {
  // The fields up to num_user are the input and the rest is expected output. The rows fill them by
  // position, so a new field has to go into every row at the same place.
  struct Case {
    int level, exp, title;
    bool won;
    int score;
    bool is_1v3;
    int num_user;
    long long gained;
    int level_after, exp_after, next_after, title_after;
    bool level_up, title_up;
  };
  // The fifth row climbs two levels in one award: 1000 - 400 - 600 leaves 0 at level 3. The sixth
  // has 1900 + 320 = 2220, pays 2000 to leave level 9 and keeps 220 at level 10, where title 1
  // begins.
  const Case cases[] = {
      {1, 0, 0, true, 120, false, 1, 160, 1, 160, 400, 0, false, false},
      {1, 0, 0, true, 35, false, 1, 120, 1, 120, 400, 0, false, false},
      {1, 0, 0, false, 90, true, 1, 140, 1, 140, 400, 0, false, false},
      {1, 350, 0, true, 120, false, 1, 160, 2, 110, 600, 0, true, false},
      {1, 0, 0, true, 600, true, 1, 1000, 3, 0, 800, 0, true, false},
      {9, 1900, 0, true, 200, false, 1, 320, 10, 220, 2200, 1, true, true},
      {30, 0, 2, true, 0, true, 1, 800, 30, 800, 6200, 2, false, false},
      {30, 0, 2, true, 160, false, 3, 1440, 30, 1440, 6200, 2, false, false},
  };
  for (const Case& c : cases) {
    PlayerRecords before;
    before.current_level = c.level;
    before.current_exp = c.exp;
    before.current_title_level = c.title;
    const RoundAward a =
        award_round(before, c.won, c.is_1v3, c.score, c.num_user, LevelParams{}, TITLES);
    EXPECT_EQ(a.exp_award, c.gained) << c.level << "/" << c.score;
    EXPECT_EQ(a.records.current_level, c.level_after) << c.level << "/" << c.score;
    EXPECT_EQ(a.records.current_exp, c.exp_after) << c.level << "/" << c.score;
    EXPECT_EQ(a.records.next_level_exp, c.next_after) << c.level << "/" << c.score;
    EXPECT_EQ(a.records.current_title_level, c.title_after) << c.level << "/" << c.score;
    EXPECT_EQ(a.is_level_up, c.level_up) << c.level << "/" << c.score;
    EXPECT_EQ(a.is_title_level_up, c.title_up) << c.level << "/" << c.score;
  }
}

TEST(PlayerLevels, ScoreBandsCountersAndEdges) {
  // A win's gain falls and rises again with the score: 200 at 0, 120 from 5 to 39, 80 from 40 to
  // 119, and 160 at 120. The pairs sit on both sides of each edge.
  for (const auto& [score, gained] : std::vector<std::pair<int, long long>>{
           {80, 80}, {79, 80}, {40, 80}, {39, 120}, {5, 120}, {0, 200}, {119, 80}, {120, 160}})
    EXPECT_EQ(award_round({}, true, false, score, 1, {}, TITLES).exp_award, gained) << score;
  EXPECT_EQ(award_round({}, false, false, 150, 1, {}, TITLES).exp_award, 40);
  PlayerRecords before;
  before.worst_losing_score = 60;
  before.best_winning_score = 100;
  EXPECT_EQ(award_round(before, false, false, 60, 1, {}, TITLES).records.worst_losing_score, 60);
  EXPECT_EQ(award_round(before, false, false, 61, 1, {}, TITLES).records.worst_losing_score, 61);
  EXPECT_EQ(award_round(before, true, false, 100, 1, {}, TITLES).records.best_winning_score, 100);
  EXPECT_EQ(award_round(before, true, false, 130, 1, {}, TITLES).records.total_winning_rounds, 1);
  // Experience landing on the next level exactly leaves 0.
  PlayerRecords almost;
  // 240 + 160 is exactly the 400 that level 1 asks for.
  almost.current_exp = 240;
  const RoundAward exact = award_round(almost, true, false, 120, 1, {}, TITLES);
  EXPECT_EQ(exact.records.current_level, 2);
  EXPECT_EQ(exact.records.current_exp, 0);
  // A stored title above the computed one stays, with no title-up.
  PlayerRecords titled;
  // Level 12 alone would give title 1.
  titled.current_level = 12;
  titled.current_title_level = 3;
  const RoundAward kept = award_round(titled, true, false, 80, 1, {}, TITLES);
  EXPECT_EQ(kept.records.current_title_level, 3);
  EXPECT_FALSE(kept.is_title_level_up);
  // A base of 0 from the server keeps the built-in step: the level loop ends.
  const RoundAward zero_base = award_round({}, true, true, 600, 5, LevelParams{0, 0, 1000}, TITLES);
  EXPECT_GT(zero_base.records.current_level, 1);
  EXPECT_EQ(exp_award_message(160, false), "You gained 160 EXP!");
  EXPECT_EQ(exp_award_message(160, true), "你获得了 160 经验值！");
}

TEST(PlayerLevels, TheServersCopyWinsOnlyWhenItIsNotBehind) {
  PlayerRecords local;
  local.total_winning_rounds = 5;
  local.total_losing_rounds = 3;
  PlayerRecords behind;
  behind.total_winning_rounds = 4;
  behind.total_losing_rounds = 3;
  // The higher level must not help this copy: it has one win fewer than the local records.
  behind.current_level = 9;
  EXPECT_EQ(records_to_update(local, behind), local);
  // Now the round totals are equal to the local ones, and the tie goes to the server's copy,
  // recognisable by its level 9.
  PlayerRecords level = behind;
  level.total_winning_rounds = 5;
  EXPECT_EQ(records_to_update(local, level), level);
  EXPECT_EQ(records_to_update(local, std::nullopt), local);
}

}  // namespace
