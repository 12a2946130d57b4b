/*
 * Checks the two steps around the bottom: pickup_bottom merges eight cards into a hand of 25, and
 * discard_bottom buries eight of the result again. Burial goes by discard_scores, lowest first,
 * and leaves the first ten cards of the hand alone, so most hands here are put through sort_cards
 * first. A sole caller follows another path, in which the called suit goes first and one called
 * card last.
 */
#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

// Ten trumps that the ordinary burial never touches, as a sorted 33-card hand begins.
constexpr const char* HEAD = "RJ BJ 7H 7S 7S 7C AH KH QH JH ";

Cards sorted_hand(const std::string& text) { return sort_cards(cards(text), "♥", "7"); }

TEST(PickupBottom, JoinsTheBottomInDisplayOrder) {
  const Cards hand =
      cards("2S 3S 4S 5S 6S 8S 9S 10S JS QS KS AS 2C 3C 4C 5C 6C 8C 9C 10C JC QC KC AC 2D");
  // The hand holds no trump, so the six trumps that lead the merged hand all come from these eight
  // cards.
  const Cards bottom = cards("RJ 7D AH 3D 3D KH 2H 7H");
  const auto [new_hand, empty] = pickup_bottom(hand, bottom, "♥", "7");
  EXPECT_EQ(new_hand.size(), 33u);
  EXPECT_EQ(new_hand, sort_cards(new_hand, "♥", "7"));
  EXPECT_EQ(notation(Cards(new_hand.begin(), new_hand.begin() + 6)), "RJ 7H 7D AH KH 2H");
  EXPECT_TRUE(empty.empty());
}

TEST(DiscardScores, StrengthPlusOneBonus) {
  struct Case {
    const char* candidates;
    std::vector<int> scores;
  };
  // Under ♥ and 7, 5C has strength 4 and gains 5, which ties it with the plain jack at 9. KS is 11
  // + 150 = 161, a paired KS 11 + 110 = 121, and 3C in a tractor 2 + 200 = 202. The lower the
  // score, the sooner the card is buried.
  const std::vector<Case> table = {
      {"2S 5C JC 10D KS AS 2H KH BJ 7S", {1, 9, 9, 13, 161, 162, 101, 261, 115, 113}},
      {"KS KS 5S 5S", {121, 121, 114, 114}},  // a pair bonus replaces the A/K and 5/10 ones
      {"3C 3C 2C 2C", {202, 202, 201, 201}},  // a tractor
  };
  for (const auto& c : table) {
    EXPECT_EQ(discard_scores(cards(c.candidates), "♥", "7"), c.scores) << c.candidates;
  }
}

TEST(DiscardBottom, BuriesTheEightLowestScoresBelowTheHead) {
  // The head and these 23 cards make 33. The pairs 9S, 4C and 2D stay in the hand although their
  // ranks are low, because the pair bonus lifts them above the lone cards.
  const Cards hand = sorted_hand(std::string(HEAD) +
                                 "AS KS QS 9S 9S 6S 3S 2S KC 10C 8C 5C 4C 4C 3C "
                                 "AD QD JD 10D 6D 5D 2D 2D");
  ASSERT_EQ(hand.size(), 33u);
  const auto [saved, buried] = discard_bottom(hand, "♥", "7");
  // The jack and the five of diamonds tie at 9; the jack comes first in hand order.
  EXPECT_EQ(notation(buried), "2S 3S 3C 6S 6D 8C 5C JD");
  EXPECT_EQ(saved.size(), 25u);
  EXPECT_EQ(saved, sort_cards(saved, "♥", "7"));
  EXPECT_NE(std::find(saved.begin(), saved.end(), testsupport::card("5D")), saved.end());
  // is_baguo false never reads called_suit.
  EXPECT_EQ(discard_bottom(hand, "♥", "7", false, "♠"), discard_bottom(hand, "♥", "7"));
}

TEST(DiscardBottom, NeverBuriesTheProtectedHead) {
  // This hand is left unsorted on purpose of the check: its first ten cards are the weak ones, yet
  // they stay because the head is protected by position, not by strength. The other 13 give up
  // three jacks at 9, three queens at 10, 10S at 13 and then KS, the first of the tied kings at
  // 161.
  const Cards hand = cards("2S 2C 2D 3S 3C 3D 4S 4C 4D 5S AS KS QS AC KC QC AD KD QD JD JS JC 10S");
  const auto [saved, buried] = discard_bottom(hand, "♥", "7");
  EXPECT_EQ(notation(buried), "JD JS JC QS QC QD 10S KS");
  EXPECT_EQ(saved.size(), 15u);
  for (Card c : Cards(hand.begin(), hand.begin() + 10)) {
    EXPECT_NE(std::find(saved.begin(), saved.end(), c), saved.end());
  }
}

TEST(DiscardBottom, TheSoleCallerBuriesTheCalledSuitThenTheCalledCard) {
  struct Case {
    const char* name;
    const char* rest;  // the hand after the ten-card head
    const char* buried;
    const char* kept_spades;
  };
  // Seven places go to the called suit and the eighth to one 7S from the head, which holds two.
  // Four spades leave three places for the lowest scores elsewhere, 2C 3C 6D; eight spades
  // overfill the seven, so one 3S stays in the hand.
  const std::vector<Case> table = {
      {"four cards of the called suit",
       "AS KS 9S 3S KC 10C 9C 8C 5C 4C 4C 3C 2C AD QD JD 10D 9D 8D 6D 5D 2D 2D",
       "AS KS 9S 3S 2C 3C 6D 7S", "7S"},
      {"four pairs of the called suit",
       "AS AS KS KS 9S 9S 3S 3S KC 10C 9C 8C 5C 3C 2C AD QD JD 10D 9D 8D 6D 5D",
       "AS AS KS KS 9S 9S 3S 7S", "7S 3S"},
      {"seven singles of the called suit",
       "AS KS QS JS 9S 5S 3S KC 10C 9C 8C 5C 3C 2C AD QD JD 10D 9D 8D 6D 5D 2D",
       "AS KS QS JS 9S 5S 3S 7S", "7S"},
  };
  for (const auto& c : table) {
    const Cards hand = sorted_hand(std::string(HEAD) + c.rest);
    ASSERT_EQ(hand.size(), 33u) << c.name;
    const auto [saved, buried] = discard_bottom(hand, "♥", "7", true, "♠");
    EXPECT_EQ(notation(buried), c.buried) << c.name;
    EXPECT_EQ(saved.size(), 25u) << c.name;
    // Collected in the order of the saved hand, so the comparison also shows that the second 7S
    // was not buried.
    Cards spades;
    for (Card x : saved) {
      if (x.suit() == "♠") spades.push_back(x);
    }
    EXPECT_EQ(notation(spades), c.kept_spades) << c.name;
  }
}

TEST(DiscardBottom, RefusesASoleCallerWithoutCalledSuitOrCalledCard) {
  const Cards hand = sorted_hand(
      std::string(HEAD) + "AS KS 9S 3S KC 10C 9C 8C 5C 4C 4C 3C 2C AD QD JD 10D 9D 8D 6D 5D 2D 2D");
  try {
    discard_bottom(hand, "♥", "7", true);
    FAIL();
  } catch (const RulesError& e) {
    // The text is compared in full, so rewording the message breaks this test.
    EXPECT_STREQ(e.what(), "called_suit must be provided when is_baguo is True");
  }
  // Claiming the sevens of diamonds, which the hand does not hold.
  EXPECT_THROW(discard_bottom(hand, "♥", "7", true, "♦"), RulesError);
  // Scoring needs the trump rank, so a hand without one is refused even on the ordinary path.
  EXPECT_THROW(discard_bottom(hand, "♥", std::nullopt), RulesError);
}

}  // namespace
}  // namespace rulewright
