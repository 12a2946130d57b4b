#include <rulewright/rules/hand_groups.h>

#include <rulewright/rules/card_strength.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

namespace rulewright {
namespace {

using testsupport::cards;

std::string notation(std::span<const Card> run) {
  return testsupport::notation(Cards(run.begin(), run.end()));
}

const TrumpSuit HEARTS("♥");
const TrumpRank SEVEN("7");

TEST(HandGroups, ADisplayOrderHandHoldsEachEffectiveSuitAsOneRun) {
  const Cards hand = sort_cards(cards("RJ 7S AH 3H AS 2S KC 10C 5D 7H 9S"), HEARTS, SEVEN);
  const auto groups = HandGroups::of(hand, HEARTS, SEVEN);
  ASSERT_TRUE(groups);
  EXPECT_EQ(notation(groups->trumps(hand)), "RJ 7H 7S AH 3H");
  EXPECT_EQ(notation(groups->suit(hand, EFFECTIVE_TRUMP)), "RJ 7H 7S AH 3H");
  EXPECT_EQ(notation(groups->non_trumps(hand)), "AS 9S 2S KC 10C 5D");
  EXPECT_EQ(notation(groups->suit(hand, 0)), "AS 9S 2S");
  EXPECT_EQ(notation(groups->suit(hand, 2)), "KC 10C");
  EXPECT_EQ(notation(groups->suit(hand, 3)), "5D");
}

TEST(HandGroups, AHandInAnotherOrderHasNone) {
  EXPECT_FALSE(HandGroups::of(cards("2S AS"), HEARTS, SEVEN));
  EXPECT_FALSE(HandGroups::of(cards("AS AH"), HEARTS, SEVEN));  // the trump after a plain card
  EXPECT_TRUE(HandGroups::of(Cards{}, HEARTS, SEVEN));
}

TEST(HandGroups, CardsLeavingAHandTakeTheirGroupsDown) {
  Cards hand = sort_cards(cards("BJ AH KS QS 5C 5C 3D"), HEARTS, SEVEN);
  auto groups = HandGroups::of(hand, HEARTS, SEVEN);
  ASSERT_TRUE(groups);
  const Cards played = cards("5C 5C BJ");
  for (Card c : played) hand.erase(std::find(hand.begin(), hand.end(), c));
  groups->remove(played, HEARTS, SEVEN);
  EXPECT_EQ(groups, HandGroups::of(hand, HEARTS, SEVEN));
  EXPECT_EQ(notation(groups->trumps(hand)), "AH");
  EXPECT_TRUE(groups->suit(hand, 2).empty());
  EXPECT_EQ(notation(groups->suit(hand, 3)), "3D");
}

}  // namespace
}  // namespace rulewright
