/*
 * Pins the strength scale and what is built on it: trump membership, effective suits, point
 * values, filtering by suit and display order. Most tables use ♥ and 7 as trumps, with other rows
 * for a joker declaration and for no trump suit. The last test compares sort_cards with a plain
 * stable sort by card_sort_key on random hands, so a change to the key or to the sort has to keep
 * the two in step.
 */
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/random.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::card;
using testsupport::cards;
using testsupport::notation;

struct ValueCase {
  const char* card;
  // Empty stands for a trump suit not called yet, which differs from a joker declaration: 7S is
  // worth 113 in the first case and 13 in the second.
  std::optional<std::string> trump_suit;
  const char* trump_rank;
  int value;
};

TEST(CardValue, FollowsTheStrengthScale) {
  // The trump rank leaves no gap in the plain scale: with 7 as trump, 6S is 5 and 8S is 6, so an
  // ace is always 12. A card of the trump suit adds 100, which puts AH at 112, below the sevens at
  // 113 and 114 and the jokers at 115 and 116. After a joker declaration no suit gets the 100, and
  // the sevens and jokers follow the aces at 13, 14 and 15.
  const std::vector<ValueCase> table = {
      {"6S", "♥", "7", 5},
      {"8S", "♥", "7", 6},
      {"7S", "♥", "7", 113},
      {"7C", "♥", "7", 113},
      {"7D", "♥", "7", 113},
      {"7H", "♥", "7", 114},
      {"AH", "♥", "7", 112},
      {"2H", "♥", "7", 101},
      {"8H", "♥", "7", 106},
      {"AC", "♥", "7", 12},
      {"2C", "♥", "7", 1},
      {"BJ", "♥", "7", 115},
      {"RJ", "♥", "7", 116},
      // joker-declared
      {"7H", "BJ", "7", 13},
      {"7S", "RJ", "7", 13},
      {"BJ", "BJ", "7", 14},
      {"RJ", "BJ", "7", 15},
      {"AH", "BJ", "7", 12},
      {"6H", "BJ", "7", 5},
      // no trump suit yet
      {"7S", std::nullopt, "7", 113},
      {"BJ", std::nullopt, "7", 115},
      {"RJ", std::nullopt, "7", 116},
      {"AH", std::nullopt, "7", 12},
      // the gap moves with the trump rank
      {"3C", "♥", "2", 1},
      {"AC", "♥", "2", 12},
      {"2C", "♥", "A", 1},
      {"KC", "♥", "A", 12},
      {"3H", "♥", "2", 101},
      {"2H", "♥", "2", 114},
  };
  for (const auto& c : table) {
    EXPECT_EQ(card_value(card(c.card), TrumpSuit(c.trump_suit), c.trump_rank), c.value)
        << c.card << " " << c.trump_suit.value_or("None") << " " << c.trump_rank;
  }
}

TEST(CardValue, AnUnknownTrumpRankFailsOnlyWhereItIsLookedUp) {
  // Both cards need their place on the scale around the trump rank, so an unknown or absent rank
  // throws; the jokers below have fixed values and never look it up.
  EXPECT_THROW(card_value(card("AS"), "♥", "X"), RulesError);
  EXPECT_THROW(card_value(card("AH"), "♥", std::nullopt), RulesError);
  EXPECT_EQ(card_value(card("RJ"), "♥", "X"), 116);
  EXPECT_EQ(card_value(card("BJ"), "BJ", std::nullopt), 14);
  // The suit of a card needs no trump rank.
  EXPECT_TRUE(is_trump(card("AH"), "♥", "X"));
  EXPECT_FALSE(is_trump(card("AS"), "♥", std::nullopt));
  // The code of a plain suit comes from the card alone, so the unknown rank does no harm.
  EXPECT_EQ(effective_suit_code(card("AS"), "♥", "X"), 0);
  EXPECT_EQ(effective_suit_code(card("BJ"), std::nullopt, "X"), EFFECTIVE_TRUMP);
}

TEST(IsTrump, JokersTrumpRankAndTrumpSuit) {
  struct Case {
    const char* card;
    std::optional<std::string> trump_suit;
    bool trump;
  };
  // AH is a trump under ♥ but not after a joker declaration or before a call, while the sevens and
  // the jokers are trumps in each of these settings.
  const std::vector<Case> table = {
      {"AH", "♥", true},           {"AS", "♥", false},         {"7S", "♥", true},
      {"BJ", "♠", true},           {"AH", "BJ", false},        {"7D", "BJ", true},
      {"AH", std::nullopt, false}, {"7C", std::nullopt, true}, {"RJ", std::nullopt, true},
  };
  for (const auto& c : table) {
    EXPECT_EQ(is_trump(card(c.card), TrumpSuit(c.trump_suit), "7"), c.trump) << c.card;
    // A trump loses its printed suit here: 7S answers TRUMP, while AS under ♥ answers ♠.
    EXPECT_EQ(get_card_suit(card(c.card), TrumpSuit(c.trump_suit), "7"),
              c.trump ? "TRUMP" : std::string(card(c.card).suit()))
        << c.card;
  }
}

TEST(PointValue, FivesTensAndKings) {
  for (auto [c, points] : std::vector<std::pair<const char*, int>>{
           {"5D", 5}, {"10C", 10}, {"KS", 10}, {"AS", 0}, {"RJ", 0}, {"7H", 0}}) {
    EXPECT_EQ(point_value(card(c)), points) << c;
  }
}

TEST(GetCardsOfSuit, FiltersByEffectiveSuitStrongestFirst) {
  // 7S, 7C and 7D tie at 113 and keep the order they have in this hand, behind 7H at 114. Once a
  // joker is declared all four tie, so 7H falls back to its place between 7C and 7D.
  const Cards hand = cards("2S 7S AH 7C 3H KS BJ 7H 7D QD RJ 9S");
  const std::string trumps = "RJ BJ 7H 7S 7C 7D AH 3H";
  EXPECT_EQ(notation(get_cards_of_suit(hand, "TRUMP", "♥", "7")), trumps);
  EXPECT_EQ(notation(get_cards_of_suit(hand, "♥", "♥", "7")), trumps);
  EXPECT_EQ(notation(get_cards_of_suit(hand, "♠", "♥", "7")), "KS 9S 2S");
  // The only club is 7C, which counts as a trump, so the suit is empty.
  EXPECT_EQ(notation(get_cards_of_suit(hand, "♣", "♥", "7")), "");
  EXPECT_EQ(notation(get_cards_of_suit(hand, "TRUMP", "BJ", "7")), "RJ BJ 7S 7C 7H 7D");
  // A trump suit that no card has leaves the jokers and the sevens.
  EXPECT_EQ(notation(get_cards_of_suit(hand, "TRUMP", "TRUMP", "7")), "RJ BJ 7S 7C 7H 7D");
  EXPECT_EQ(notation(get_cards_of_suit(cards("3S 2S"), "♠", "♥", "7")), "3S 2S");
  // Only the suit symbols and TRUMP are accepted; an English suit name throws.
  EXPECT_THROW(get_cards_of_suit(hand, "spades", "♥", "7"), RulesError);
}

TEST(CardSortKey, OrdersAHandForDisplay) {
  // 7D stays ahead of 7C because their keys tie and the given order decides.
  EXPECT_EQ(notation(sort_cards(cards("7D 2S 7C RJ"), "♥", "7")), "RJ 7D 7C 2S");
  EXPECT_EQ(notation(sort_cards(cards("2D AS 3H 7H BJ 7S KC AH RJ 8S"), "♥", "7")),
            "RJ BJ 7H 7S AH 3H AS 8S KC 2D");
  // Before a trump suit is called the jokers and the sevens already lead.
  EXPECT_EQ(notation(sort_cards(cards("AS 7H 2D BJ"), std::nullopt, "7")), "BJ 7H AS 2D");
  // Smaller keys come first. The leading 0 or 1 puts trumps before plain suits, and the last
  // number is the negated card value, 11 for KS and 113 for 7D, so stronger cards lead within a
  // group.
  EXPECT_EQ(card_sort_key(card("KS"), "♥", "7"), (SortKey{1, -4, -11}));
  EXPECT_EQ(card_sort_key(card("7D"), "♥", "7"), (SortKey{0, -1, -113}));
}

// Short lists and whole hands take different sorts; both must be the stable sort by the key,
// equal keys (the trump-rank cards outside the trump suit) kept in their order.
TEST(CardSortKey, SortCardsIsTheStableSortByTheKeyForEveryLength) {
  // The fixed seed repeats the same 840 hands on each run: six trump settings, seven lengths,
  // twenty rounds.
  std::mt19937_64 rng(7);
  const std::vector<std::pair<TrumpSuit, TrumpRank>> trumps = {
      {"♥", "7"}, {"♠", "2"}, {"♦", "A"}, {"BJ", "7"}, {"RJ", "K"}, {std::nullopt, "7"}};
  for (const auto& trump : trumps) {
    // Named copies: clang refuses a lambda that refers to a structured binding.
    const TrumpSuit suit = trump.first;
    const TrumpRank rank = trump.second;
    for (std::size_t n : {2u, 9u, 15u, 16u, 25u, 33u, 108u}) {
      for (int round = 0; round < 20; ++round) {
        Cards deck = create_deck();
        shuffle_in_place(deck, rng);
        const Cards hand(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
        Cards want = hand;
        // Only the strict comparison is given, so cards with equal keys count as ties and
        // stable_sort leaves them in hand order.
        std::stable_sort(want.begin(), want.end(), [&](Card a, Card b) {
          return card_sort_key(a, suit, rank) < card_sort_key(b, suit, rank);
        });
        // Comparing whole sequences catches two tied sevens that changed places, which a
        // comparison of keys would miss.
        ASSERT_EQ(notation(sort_cards(hand, suit, rank)), notation(want)) << n << " cards";
      }
    }
  }
}

}  // namespace
}  // namespace rulewright
