#include <rulewright/bot/card_lists.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/random.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace rulewright {
namespace {

using testsupport::notation;

// The strength sorts must be the stable sort by strength for every list: shuffled, in display
// order (one run a suit), and past the stack-held length.
TEST(CardListSorts, AreTheStableSortByStrength) {
  std::mt19937_64 rng(31);
  const Cards deck = create_deck();
  const TrumpSuit trumps[] = {"♠", "♦", "RJ", TrumpSuit()};
  for (int round = 0; round < 800; ++round) {
    Cards pool = deck;
    shuffle_in_place(pool, rng);
    const std::size_t n = round == 0 ? deck.size() : static_cast<std::size_t>(draw_below(rng, 40));
    Cards list(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(n));
    if (round == 1) list.insert(list.end(), deck.begin(), deck.end());  // 108+ cards: the heap path
    const TrumpSuit trump_suit = trumps[round % 4];
    if (round % 3 == 0) list = sort_cards(list, trump_suit, "7");
    const cardlist::Judge judge{trump_suit, "7"};
    auto expect = [&](bool strongest) {
      Cards want = list;
      std::stable_sort(want.begin(), want.end(), [&](Card a, Card b) {
        return strongest ? judge.value(a) > judge.value(b) : judge.value(a) < judge.value(b);
      });
      return want;
    };
    const Cards strongest = expect(true);
    ASSERT_EQ(cardlist::strongest_first(list, judge).to_cards(), strongest) << notation(list);
    ASSERT_EQ(cardlist::weakest_first(list, judge).to_cards(), expect(false)) << notation(list);
    Cards in_place = list;
    cardlist::sort_strongest_first(in_place, judge);
    ASSERT_EQ(in_place, strongest) << notation(list);
  }
}

// reject is the list less every copy of what filter keeps, for the predicates the follows use.
TEST(CardListReject, IsTheListLessWhatFilterKeeps) {
  using namespace cardlist;
  const Cards list = testsupport::cards("KS 10S 5H KS 2C RJ 7D 10S AS 3H");
  const Judge judge{"♥", "7"};
  const auto high = [&](Card c) { return judge.high_value(c); };
  const auto trump = [&](Card c) { return judge.trump(c); };
  EXPECT_EQ(notation(reject(list, is_point_card).to_cards()), "5H 2C RJ 7D AS 3H");
  EXPECT_EQ(reject(list, carries_points), not_in(list, filter(list, carries_points)));
  EXPECT_EQ(reject(list, high), not_in(list, filter(list, high)));
  EXPECT_EQ(reject(list, trump), not_in(list, filter(list, trump)));
  EXPECT_TRUE(reject(Cards{}, trump).empty());
}

}  // namespace
}  // namespace rulewright
