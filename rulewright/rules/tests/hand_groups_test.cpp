#include <rulewright/rules/hand_groups.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>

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

// Sorting a hand gives the order sort_cards gives and the groups of the sorted hand, for a
// short hand and a dealt one (equal strengths keep the order they came in).
TEST(HandGroups, SortingAHandCountsItsGroups) {
  for (const char* dealt : {"7C 2S RJ 7S 10H 7S",
                            "KD 3S 7C AH 5C 2S RJ 7S 10H QD 9C 7S JS 4H BJ AS 6D 8C KH 5S 7D 3H "
                            "QC 10S 2D"}) {
    Cards hand = cards(dealt);
    const auto groups = HandGroups::sort(hand, HEARTS, SEVEN);
    EXPECT_EQ(hand, sort_cards(cards(dealt), HEARTS, SEVEN)) << dealt;
    EXPECT_EQ(groups, HandGroups::of(hand, HEARTS, SEVEN)) << dealt;
  }
  Cards plain = cards("KD 3S 7C AH 5C 2S RJ 7S 10H QD 9C 7S JS 4H BJ AS");
  EXPECT_THROW(HandGroups::sort(plain, HEARTS, TrumpRank()), RulesError);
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

// Each played card takes its first copy still in the hand, the copies of a trump-rank card
// included (equal in strength, they keep the order they were dealt in).
TEST(HandGroups, TakingAPlayOutRemovesTheFirstCopiesAndKeepsTheGroupsTrue) {
  const struct {
    const char* hand;
    const char* played;
    const char* left;
  } cases[] = {
      {"BJ AH KS QS 5C 5C 3D", "QS", "BJ AH KS 5C 5C 3D"},
      {"BJ AH KS QS 5C 5C 3D", "5C 5C BJ", "AH KS QS 3D"},
      {"7S 7C 7S AH 2S", "7S", "7C 7S AH 2S"},
      {"7S 7C 7S AH 2S", "7C 7S", "7S AH 2S"},
      {"7S 7C 7S AH 2S", "2S 7S 7S", "7C AH"},
  };
  for (const auto& c : cases) {
    Cards hand = sort_cards(cards(c.hand), HEARTS, SEVEN);
    auto groups = HandGroups::of(hand, HEARTS, SEVEN);
    ASSERT_TRUE(groups) << c.hand;
    EXPECT_TRUE(groups->take_out(hand, cards(c.played), HEARTS, SEVEN)) << c.played;
    EXPECT_EQ(testsupport::notation(hand), c.left) << c.played;
    EXPECT_EQ(groups, HandGroups::of(hand, HEARTS, SEVEN)) << c.played;
  }
}

TEST(HandGroups, APlayTheHandCannotSupplyChangesNothing) {
  const Cards dealt = sort_cards(cards("AH KS KS 5C"), HEARTS, SEVEN);
  for (const char* played : {"QS", "KS KS KS", "5C QS", "AH AH"}) {
    Cards hand = dealt;
    auto groups = HandGroups::of(hand, HEARTS, SEVEN);
    ASSERT_TRUE(groups);
    EXPECT_FALSE(groups->take_out(hand, cards(played), HEARTS, SEVEN)) << played;
    EXPECT_EQ(hand, dealt) << played;
    EXPECT_EQ(groups, HandGroups::of(hand, HEARTS, SEVEN)) << played;
  }
}

// The copies of each card, and whether some card is held twice, follow the cards that leave.
TEST(HandGroups, CopiesAndTwoEqualCardsFollowTheHand) {
  Cards hand = sort_cards(cards("BJ BJ 7S 7S KS 5C 5C"), HEARTS, SEVEN);
  auto groups = HandGroups::of(hand, HEARTS, SEVEN);
  ASSERT_TRUE(groups);
  const struct {
    const char* played;
    int five_clubs;
    bool two_equal;
    bool two_equal_non_trumps;
    bool two_equal_trumps_past_jokers;
  } steps[] = {
      // Only the jokers are still a pair among the trumps once a 7S is gone.
      {"KS", 2, true, true, true},    {"7S", 2, true, true, false},   {"5C", 1, true, false, false},
      {"BJ", 1, false, false, false}, {"5C", 0, false, false, false},
  };
  for (const auto& step : steps) {
    ASSERT_TRUE(groups->take_out(hand, cards(step.played), HEARTS, SEVEN)) << step.played;
    EXPECT_EQ(groups->copies(cards("5C").front()), step.five_clubs) << step.played;
    EXPECT_EQ(groups->holds_two_equal(), step.two_equal) << step.played;
    EXPECT_EQ(groups->holds_two_equal_non_trumps(), step.two_equal_non_trumps) << step.played;
    EXPECT_EQ(groups->holds_two_equal_trumps_past_jokers(), step.two_equal_trumps_past_jokers)
        << step.played;
    EXPECT_EQ(groups, HandGroups::of(hand, HEARTS, SEVEN)) << step.played;
  }
}

}  // namespace
}  // namespace rulewright
