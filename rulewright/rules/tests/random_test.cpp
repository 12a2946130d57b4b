#include <rulewright/rules/deck.h>
#include <rulewright/rules/random.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <array>

namespace rulewright {
namespace {

TEST(DrawBelow, IsUniformAndStaysInRange) {
  std::mt19937_64 rng(99);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) ++counts.at(draw_below(rng, 6));
  for (int n : counts) EXPECT_NEAR(n, 10000, 400);
  EXPECT_EQ(draw_below(rng, 1), 0u);
  EXPECT_THROW(draw_below(rng, 0), std::invalid_argument);
  // Near 2^64 most raw draws are rejected; the result still lies below n.
  const std::uint64_t big = (std::uint64_t{1} << 63) + 1;
  for (int i = 0; i < 100; ++i) EXPECT_LT(draw_below(rng, big), big);
}

TEST(ShuffleInPlace, ASeedGivesTheSameDealEverywhere) {
  // Pinned: a change here changes every seeded game and self-play run.
  std::mt19937_64 rng(42);
  EXPECT_EQ(draw_below(rng, 1000), 406u);
  Cards deck = create_deck();
  std::mt19937_64 deal(1);
  shuffle_in_place(deck, deal);
  EXPECT_EQ(testsupport::notation(Cards(deck.begin(), deck.begin() + 8)),
            "5H 2H 8D 7C QH QC 8S QS");
  Cards again = create_deck();
  std::mt19937_64 deal2(1);
  shuffle_in_place(again, deal2);
  EXPECT_EQ(deck, again);
}

}  // namespace
}  // namespace rulewright
