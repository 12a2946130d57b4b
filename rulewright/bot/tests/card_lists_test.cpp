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

// What a hand can supply, card for card: a single is held or not, the last single the hand holds
// is the one taken, and longer picks count copies.
TEST(CardListSupply, CountsCopiesAndTakesFromTheEnd) {
  using namespace cardlist;
  const Cards hand = testsupport::cards("KS KS 5H 2C");
  const auto list = [](const char* text) { return testsupport::cards(text); };
  EXPECT_TRUE(supplies(hand, list("5H")));
  EXPECT_FALSE(supplies(hand, list("AS")));
  EXPECT_TRUE(supplies(hand, list("KS KS")));
  EXPECT_FALSE(supplies(hand, list("5H 5H")));
  EXPECT_TRUE(supplies(hand, Cards{}));
  struct Case {
    const char* list;
    std::size_t k;
    const char* picked;
  };
  const Case cases[] = {
      {"2C 5H AS", 1, "5H"},    {"AS 3D", 1, ""},
      {"KS KS KS 5H", 1, "5H"}, {"5H KS AS", 1, "KS"},
      {"KS KS KS", 2, "KS KS"}, {"2C 5H 5H", 2, "2C 5H"},
      {"2C 5H AS", 5, "2C 5H"}, {"", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notation(last_k_supplied(list(c.list), c.k, hand).to_cards()), c.picked)
        << c.list << " " << c.k;
  }
}

// The tail of the points-taken order, built without the whole order, for either order and every
// length up to past the list's, and past the length the tail is worked out on the stack for.
TEST(CardListPointsTakenOrder, ItsLastKAreTheOrdersLastK) {
  using namespace cardlist;
  Cards long_list;
  const Cards some = testsupport::cards("KS 10S 5H 2C KS 7D 10S AS 5D 3H");
  for (int i = 0; i < 7; ++i) long_list.insert(long_list.end(), some.begin(), some.end());
  const Cards lists[] = {Cards{},
                         testsupport::cards("5H"),
                         testsupport::cards("KS 10S"),
                         testsupport::cards("2C 3H"),
                         some,
                         long_list};
  for (const Cards& list : lists) {
    for (bool feed : {false, true}) {
      for (std::size_t k = 0; k <= 12; ++k) {
        EXPECT_EQ(last_k_in_points_taken_order(list, feed, k),
                  last_k(points_taken_order(list, feed), k))
            << notation(list) << " feed " << feed << " k " << k;
      }
    }
  }
  EXPECT_EQ(notation(last_k_in_points_taken_order(some, true, 4).to_cards()), "5H KS 10S 5D");
  EXPECT_EQ(notation(last_k_in_points_taken_order(some, false, 4).to_cards()), "7D AS 5D 3H");
}

}  // namespace
}  // namespace rulewright
