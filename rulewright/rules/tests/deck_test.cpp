/*
 * Checks the order and the counts of a created deck, then the conversion of text pairs into cards.
 * freeze_cards is tested as the gate for outside lists: it refuses unknown cards, a third copy of
 * a card and more than 108 cards, and its messages give the position or the length at fault.
 */
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

TEST(CreateDeck, TwoPacksInDeckOrder) {
  const Cards deck = create_deck();
  ASSERT_EQ(deck.size(), 108u);
  EXPECT_EQ(notation(Cards(deck.begin(), deck.begin() + 4)), "2S 2S 3S 3S");
  // The two copies of an ordinary card lie side by side, but the jokers come as one couple per
  // pack.
  EXPECT_EQ(notation(Cards(deck.end() - 6, deck.end())), "AD AD BJ RJ BJ RJ");
  std::map<Card, int> counts;
  for (Card c : deck) ++counts[c];
  EXPECT_EQ(counts.size(), 54u);
  for (const auto& [c, n] : counts) EXPECT_EQ(n, 2);

  const Cards one = create_deck(1);
  ASSERT_EQ(one.size(), 54u);
  EXPECT_EQ(notation(Cards(one.end() - 2, one.end())), "BJ RJ");
  // Zero packs is a valid request with an empty result; only a negative number throws.
  EXPECT_TRUE(create_deck(0).empty());
  EXPECT_THROW(create_deck(-1), RulesError);
}

TEST(FreezeCards, TurnsTwoTextListsIntoCards) {
  EXPECT_EQ(notation(freeze_cards(std::vector<std::vector<std::string>>{{"7", "♥"}, {"BJ", "BJ"}})),
            "7H BJ");
  EXPECT_TRUE(freeze_cards(std::vector<std::vector<std::string>>{}).empty());
  EXPECT_EQ(notation(freeze_cards(std::vector<std::pair<std::string, std::string>>{{"10", "♦"}})),
            "10D");
}

TEST(FreezeCards, RefusesAnythingButAKnownCard) {
  // The rows cover entries with one, three or no texts, mismatched jokers, an unknown suit, and a
  // bad card after a good one, which must still refuse the whole list.
  const std::vector<std::vector<std::vector<std::string>>> bad = {
      {{"7"}},        {{"7", "♥", "x"}}, {{}},       {{"7", "♥"}, {"11", "♥"}}, {{"BJ", "♥"}},
      {{"RJ", "BJ"}}, {{"7", "hearts"}}, {{"", ""}},
  };
  for (const auto& input : bad) EXPECT_THROW(freeze_cards(input), InvalidCard);
  try {
    freeze_cards(std::vector<std::vector<std::string>>{{"7", "♥"}, {"Z", "♥"}});
    FAIL();
  } catch (const InvalidCard& e) {
    // Positions count from 0, so the second entry is card 1.
    EXPECT_NE(std::string(e.what()).find("card 1"), std::string::npos) << e.what();
  }
}

// The rules count copies of a card in small counters (256 copies once read as none at all): a list
// from outside that two packs cannot hold is refused at the door.
TEST(FreezeCards, RefusesListsThatTwoPacksCannotHold) {
  using Texts = std::vector<std::vector<std::string>>;
  // The largest list that passes: each card twice, 108 in all.
  Texts full;
  for (Card c : create_deck()) full.push_back({std::string(c.rank()), std::string(c.suit())});
  EXPECT_EQ(freeze_cards(full).size(), 108u);
  // Returns the message instead of throwing, so the exact texts can be compared; a list that gets
  // through shows up as accepted.
  const auto refusal = [](const Texts& list) -> std::string {
    try {
      freeze_cards(list);
    } catch (const InvalidCard& e) {
      return e.what();
    }
    return "accepted";
  };
  // Copies are counted per card, so the 7♥ in between does not matter and the third ace, at
  // position 3, is the one named.
  EXPECT_EQ(refusal({{"A", "♠"}, {"A", "♠"}, {"7", "♥"}, {"A", "♠"}}),
            "card 3: (A, ♠) more than twice");
  // A hundred cards pass the length check, so the refusal comes from the third copy.
  EXPECT_EQ(refusal(Texts(100, {"A", "♠"})), "card 2: (A, ♠) more than twice");
  EXPECT_EQ(refusal(Texts(3, {"BJ", "BJ"})), "card 2: (BJ, BJ) more than twice");
  Texts one_more = full;
  one_more.push_back({"2", "♠"});
  // The added 2♠ is also a third copy, but the length is reported first.
  EXPECT_EQ(refusal(one_more), "a list of 109 cards: two packs hold 108");
  EXPECT_EQ(refusal(Texts(10000, {"7", "♥"})), "a list of 10000 cards: two packs hold 108");
  // The overload for pairs of text applies the same limit on copies.
  EXPECT_THROW(freeze_cards(std::vector<std::pair<std::string, std::string>>(3, {"K", "♣"})),
               InvalidCard);
}

}  // namespace
}  // namespace rulewright
