/*
 * Checks how a round's score is made from the table points and the bottom, and which side has won.
 * When an attacking seat takes the last trick, the bottom's points are multiplied by two to the
 * power of the lead's length and added. The progress record keeps the bottom's points before that
 * multiplication.
 */
#include <tarnwick/game/round_scoring.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace tarnwick::game;
using testsupport::cards;

// A round whose last trick was led by `lead` from seat `winner`; seats 1 and 3 attack.
std::vector<rulewright::Trick> last_trick_led(const char* lead, int winner) {
  // The sum wraps round the table: winner 3 is followed by seat 0.
  return {{{winner, cards(lead)}, {(winner + 1) % 4, cards(lead)}}};
}

TEST(RoundScoring, TheBottomCountsForAttackersWhoTakeTheLastTrick) {
  const rulewright::Cards bottom = cards("KS 5H 2C 3C 4C 6C 8C 9C");  // 15 points
  const std::vector<int> attack = {1, 3};
  struct Case {
    int table_score;
    int winner;
    const char* lead;
    int total;
    int length;
  };
  // The bottom's 15 points give 60 + 15 * 2 = 90, 60 + 15 * 4 = 120 and 60 + 15 * 16 = 300.
  const Case cases[] = {
      {60, 1, "AS", 90, 1},            // a single: twice
      {60, 1, "AS AS", 120, 2},        // a pair: four times
      {60, 3, "AS AS KS KS", 300, 4},  // a tractor of two pairs: sixteen times
      {60, 2, "AS", 60, 0},            // the defenders took it: nothing
  };
  for (const Case& c : cases) {
    const RoundScore s =
        score_round(c.table_score, c.winner, attack, bottom, last_trick_led(c.lead, c.winner));
    EXPECT_EQ(s.total, c.total) << c.lead;
    EXPECT_EQ(s.last_trick_length, c.length) << c.lead;
    EXPECT_FALSE(s.abnormal);
  }
}

TEST(RoundScoring, ImpossibleTotalsAreZeroAndTheProgressIsCapped) {
  const rulewright::Cards bottom = cards("KS KH KC KD 10S 10H 10C 10D");  // 80 points
  // 120 + 80 = 200 is still possible, although doubling the bottom brings the total to 280.
  const RoundScore at_200 = score_round(120, 1, {1, 3}, bottom, last_trick_led("AS", 1));
  EXPECT_FALSE(at_200.abnormal);
  EXPECT_EQ(at_200.total, 280);
  EXPECT_EQ(progress_record(at_200.progress).dump(),
            R"({"table_score":120,"bottom_score":80,"last_trick_length":1})");
  const RoundScore at_201 = score_round(121, 1, {1, 3}, bottom, last_trick_led("AS", 1));
  EXPECT_TRUE(at_201.abnormal);
  EXPECT_EQ(at_201.total, 0);
  EXPECT_EQ(progress_record(at_201.progress).dump(),
            R"({"table_score":0,"bottom_score":0,"last_trick_length":1})");
  const char* twelve = "AS AS KS KS QS QS JS JS 10S 10S 9S 9S";
  const RoundScore long_lead = score_round(40, 1, {1, 3}, cards("5H"), last_trick_led(twelve, 1));
  // The total uses all twelve cards, 2 to the 12th being 4096, while the recorded length stops at
  // 10.
  EXPECT_EQ(long_lead.total, 40 + 5 * 4096);
  EXPECT_EQ(long_lead.progress.last_trick_length, 10);
}

TEST(RoundScoring, EightyWinsForTheAttackers) {
  // The flag tells whether the user attacks, so 79 points win for a defending user.
  EXPECT_TRUE(user_wins(80, true));
  EXPECT_FALSE(user_wins(79, true));
  EXPECT_FALSE(user_wins(80, false));
  EXPECT_TRUE(user_wins(79, false));
}

}  // namespace
