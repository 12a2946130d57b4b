#include <rulewright/rules/card_list.h>
#include <rulewright/rules/deck.h>

#include <gtest/gtest.h>

#include <tarnlog/text_form.h>

#include <algorithm>
#include <random>
#include <utility>

namespace rulewright {
namespace {

// Two packs: more cards than the list holds inside itself.
Cards two_packs() { return create_deck(); }

Cards as_cards(const CardList& list) { return list.to_cards(); }

// Every card of every prefix of a shuffled two packs, and a card the prefix lacks: the first
// copy, wherever it sits among the four cards a step, as a plain search finds it.
TEST(FindCard, FindsTheFirstCopyAsAPlainSearchDoes) {
  Cards deck = two_packs();
  std::mt19937_64 rng(5);
  std::shuffle(deck.begin(), deck.end(), rng);
  for (std::size_t n = 0; n <= 40; ++n) {
    const Card* const begin = deck.data();
    const Card* const end = begin + n;
    for (Card c : deck) {
      ASSERT_EQ(find_card(begin, end, c), std::find(begin, end, c)) << n;
    }
  }
}

TEST(CardList, KeepsItsCardsInsideAndBeyondItsOwnStorage) {
  const Cards deck = two_packs();
  ASSERT_GT(deck.size(), CardList::INLINE);
  for (std::size_t n :
       {std::size_t{0}, std::size_t{1}, CardList::INLINE, CardList::INLINE + 1, deck.size()}) {
    const Cards want(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
    CardList pushed;
    for (Card c : want) pushed.push_back(c);
    EXPECT_EQ(as_cards(pushed), want) << n << " cards pushed one by one";
    CardList appended(std::span<const Card>(want).first(n / 2));
    appended.append(std::span<const Card>(want).subspan(n / 2));
    EXPECT_EQ(as_cards(appended), want) << n << " cards appended in two parts";
    EXPECT_EQ(tarnlog::repr(pushed), tarnlog::repr(want)) << "the same log form as the vector";
  }
}

TEST(CardList, CopiesMovesAndCutsWhereverItsCardsLive) {
  const Cards deck = two_packs();
  for (std::size_t n : {std::size_t{10}, deck.size()}) {
    const Cards want(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
    const CardList original(want);
    CardList copy = original;
    EXPECT_EQ(copy, original);
    CardList moved = std::move(copy);
    EXPECT_EQ(as_cards(moved), want);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty and usable
    copy.push_back(SMALL_JOKER);
    EXPECT_EQ(as_cards(copy), Cards{SMALL_JOKER});
    CardList assigned{BIG_JOKER};
    assigned = original;
    EXPECT_EQ(assigned, original);
    assigned = std::move(moved);
    EXPECT_EQ(as_cards(assigned), want);

    assigned.drop_front(3);
    EXPECT_EQ(as_cards(assigned), Cards(want.begin() + 3, want.end()));
    assigned.truncate(2);
    EXPECT_EQ(as_cards(assigned), Cards(want.begin() + 3, want.begin() + 5));
    assigned.assign(want);
    EXPECT_EQ(as_cards(assigned), want);
    assigned.clear();
    EXPECT_TRUE(assigned.empty());
  }
}

}  // namespace
}  // namespace rulewright
