/*
 * Pins the point sum over a trick's plays and the final total, which adds the bottom's points
 * times two to the length of the last trick. The cases also fix the accepted range of that length.
 */
#include <rulewright/rules/errors.h>
#include <rulewright/rules/scoring.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

using testsupport::cards;

TEST(CalculateScore, AddsThePointsOfEveryCard) {
  EXPECT_EQ(
      calculate_score({{0, cards("5S")}, {1, cards("KH")}, {2, cards("10D")}, {3, cards("7C")}}),
      25);
  EXPECT_EQ(calculate_score({{0, cards("AS 2S")}, {1, cards("QH JD")}}), 0);
  EXPECT_EQ(calculate_score({}), 0);
  EXPECT_EQ(calculate_score({{0, {}}}), 0);
  // The fives give 10, the kings 20 and the tens 20; the jokers add nothing.
  EXPECT_EQ(calculate_score({{2, cards("5S 5S KC KC 10H 10H RJ BJ")}}), 50);  // a bottom
}

TEST(CalculateTotalScore, MultipliesTheBottomByTwoToTheLastTrickLength) {
  EXPECT_EQ(calculate_total_score(60, 10, 2), 100);
  EXPECT_EQ(calculate_total_score(60, 10, 0), 70);
  EXPECT_EQ(calculate_total_score(0, 10, 1), 20);
  // 10 * 2^4 = 160.
  EXPECT_EQ(calculate_total_score(0, 10, 4), 160);
  // A whole-hand last trick with a rich bottom exceeds 32 bits and stays exact.
  EXPECT_EQ(calculate_total_score(100, 80, 25), 100 + 80LL * (1LL << 25));
  // A bottom without points leaves the total at 5 even for a length that is refused with a bottom
  // of 10.
  EXPECT_EQ(calculate_total_score(5, 0, 200), 5);
  EXPECT_THROW(calculate_total_score(0, 10, -1), RulesError);
  EXPECT_THROW(calculate_total_score(0, 10, 63), RulesError);
}

}  // namespace
}  // namespace rulewright
