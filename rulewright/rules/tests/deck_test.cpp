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
  EXPECT_EQ(notation(Cards(deck.end() - 6, deck.end())), "AD AD BJ RJ BJ RJ");
  std::map<Card, int> counts;
  for (Card c : deck) ++counts[c];
  EXPECT_EQ(counts.size(), 54u);
  for (const auto& [c, n] : counts) EXPECT_EQ(n, 2);

  const Cards one = create_deck(1);
  ASSERT_EQ(one.size(), 54u);
  EXPECT_EQ(notation(Cards(one.end() - 2, one.end())), "BJ RJ");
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
  const std::vector<std::vector<std::vector<std::string>>> bad = {
      {{"7"}},        {{"7", "♥", "x"}}, {{}},       {{"7", "♥"}, {"11", "♥"}}, {{"BJ", "♥"}},
      {{"RJ", "BJ"}}, {{"7", "hearts"}}, {{"", ""}},
  };
  for (const auto& input : bad) EXPECT_THROW(freeze_cards(input), InvalidCard);
  try {
    freeze_cards(std::vector<std::vector<std::string>>{{"7", "♥"}, {"Z", "♥"}});
    FAIL();
  } catch (const InvalidCard& e) {
    EXPECT_NE(std::string(e.what()).find("card 1"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rulewright
