/*
 * Checks four small rules of the hand and the history: the order in which trump-rank cards are
 * shown, the picture name of a card, which copies stand raised for a selection, and the trick
 * counts on offer. Hands are written as text and parsed by cards().
 */
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/trick_history.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::table::card_picture_name;
using tarnwick::table::raised_positions;
using tarnwick::table::sort_trump_rank_in_hand;
using testsupport::cards;
using testsupport::notation;

TEST(HandOrderTest, TheTrumpRankRunTakesItsSuitOrder) {
  // The trump suit comes first and the rest follow in the order ♠ ♥ ♣ ♦, so with ♥ as trump six
  // sevens end as H H S C D D. With a joker or nothing as trump, no suit is moved ahead.
  const struct {
    const char* hand;
    std::optional<std::string> trump;
    const char* shown;
  } cases[] = {
      {"7D 7S 7H", "♥", "7H 7S 7D"},
      {"7H 7D 7H 7S 7D 7C", "♥", "7H 7H 7S 7C 7D 7D"},
      {"7D 7H 7S", "BJ", "7S 7H 7D"},
      {"7C KS 7S", "♦", "KS 7S 7C"},  // the stretch between them is sorted with them
      {"7D 7S", std::nullopt, "7S 7D"},
      {"AS 7D KS", "♥", "AS 7D KS"},  // a single trump-rank card stays
      {"AS KS", "♥", "AS KS"},
  };
  for (const auto& c : cases) {
    auto hand = cards(c.hand);
    EXPECT_EQ(notation(sort_trump_rank_in_hand(hand, "7", c.trump)), c.shown) << c.hand;
  }
}

TEST(HandOrderTest, AFacePictureIsNamedByRankAndSuitNumber) {
  // The suit number follows the rank, ♠ 1, ♥ 2, ♣ 3, ♦ 4, so the ten of clubs is "10" and then
  // "3". Jokers carry no number.
  EXPECT_EQ(card_picture_name(rulewright::Card("10", "♣")), "103.png");
  EXPECT_EQ(card_picture_name(rulewright::Card("10", "♠")), "101.png");
  EXPECT_EQ(card_picture_name(rulewright::Card("Q", "♥")), "Q2.png");
  EXPECT_EQ(card_picture_name(rulewright::Card("A", "♦")), "A4.png");
  EXPECT_EQ(card_picture_name(rulewright::Card("RJ", "RJ")), "RJ.png");
  EXPECT_EQ(card_picture_name(rulewright::Card("BJ", "BJ")), "BJ.png");
}

TEST(HandOrderTest, TheSelectionRaisesItsCardsAndKeepsTheCopiesTheUserRaised) {
  const auto hand = cards("AS AS KS 3H");
  // With nothing raised before, the leftmost of two equal cards is chosen.
  EXPECT_EQ(raised_positions(hand, cards("AS"), {}),
            (std::vector<bool>{true, false, false, false}));
  // The right-hand copy was tapped: it stays the raised one.
  EXPECT_EQ(raised_positions(hand, cards("AS"), {false, true, false, false}),
            (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(raised_positions(hand, cards("AS AS 3H"), {}),
            (std::vector<bool>{true, true, false, true}));
  // A selected card that the hand does not hold raises nothing, and the result still has one entry
  // per card in the hand.
  EXPECT_EQ(raised_positions(hand, cards("QD"), {}), (std::vector<bool>(4, false)));
}

TEST(HandOrderTest, TheHistoryOffersEveryThirdCountAndTheLargest) {
  using tarnwick::table::trick_history_choices;
  // Counts step by three from 1, and the largest is appended only when the steps miss it: 20
  // follows 19, while 10 is already reached and appears once.
  EXPECT_EQ(trick_history_choices(20), (std::vector<int>{1, 4, 7, 10, 13, 16, 19, 20}));
  EXPECT_EQ(trick_history_choices(10), (std::vector<int>{1, 4, 7, 10}));
  EXPECT_EQ(trick_history_choices(5), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(trick_history_choices(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(trick_history_choices(1), (std::vector<int>{1}));
  EXPECT_TRUE(trick_history_choices(0).empty());
}

}  // namespace
