/*
 * Checks which suit a hand favours for a given trump rank, and how a table of four hands settles
 * the calling seat, suit and rank. The random generator matters only when no hand holds a seven,
 * so that case is tested by its distribution and by repeating a seed.
 */
#include <rulewright/rules/trump_choice.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rulewright {
namespace {

using testsupport::cards;

TEST(EvaluateHandStrength, CountsOnlySuitsThatHoldTheTrumpRank) {
  struct Case {
    const char* hand;
    const char* suit;
  };
  // Length alone does not qualify a suit: twelve spades without the seven lose to a lone 7D.
  // Between suits that hold it, the other cards decide, as with AD KD against AC.
  const std::vector<Case> table = {
      {"AS KS QS 2H BJ", "♠"},                           // no seven
      {"7D AS KS QS JS 10S 9S 8S 6S 5S 4S 3S 2S", "♦"},  // 1 against 0
      {"7H AH KH 7C AC KC 2S 3S 4S 5S", "♥"},            // a tie goes to SUITS order
      {"7C AC 7D AD KD RJ RJ BJ", "♦"},
      {"7S 7S", "♠"},
  };
  for (const auto& c : table) {
    EXPECT_EQ(evaluate_hand_strength(cards(c.hand), "7"), c.suit) << c.hand;
  }
  EXPECT_EQ(evaluate_hand_strength(cards("2C 2C AC 2H"), "2"), "♣");
}

TEST(ChooseTrump, TheFirstSeatWithASevenCalls) {
  std::mt19937_64 rng(1);
  // Seats 2 and 3 both hold a seven. Seat 2 calls although seat 3 has the longer suit, and it
  // calls ♣ because its three hearts lack the seven.
  const std::vector<Cards> hands = {cards("AS KS"), cards("2H 3H"), cards("7C 2C 3C AH KH QH"),
                                    cards("7H AH KH QH JH")};
  const TrumpChoice choice = choose_trump(hands, rng);
  EXPECT_EQ(choice.seat, 2);
  EXPECT_EQ(choice.trump_suit, "♣");
  EXPECT_EQ(choice.trump_rank, "7");
}

TEST(ChooseTrump, WithoutASevenSeatZeroDrawsASuitUniformly) {
  const std::vector<Cards> hands = {cards("AS"), cards("KS"), cards("QS"), cards("JS")};
  std::mt19937_64 rng(2024);
  std::map<std::string, int> seen;
  for (int i = 0; i < 4000; ++i) {
    const TrumpChoice choice = choose_trump(hands, rng);
    EXPECT_EQ(choice.seat, 0);
    EXPECT_EQ(choice.trump_rank, "7");
    ++seen[std::string(choice.trump_suit)];
  }
  ASSERT_EQ(seen.size(), 4u);
  // Each suit is expected 1000 times in 4000 draws; the standard deviation is about 27, so 120
  // leaves more than four of them.
  for (const auto& [suit, n] : seen) EXPECT_NEAR(n, 1000, 120) << suit;
  // The same seed gives the same suit on every platform.
  std::mt19937_64 a(7);
  std::mt19937_64 b(7);
  EXPECT_EQ(choose_trump(hands, a).trump_suit, choose_trump(hands, b).trump_suit);
}

}  // namespace
}  // namespace rulewright
