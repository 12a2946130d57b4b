#include <rulewright/bot/try_play_pattern.h>

#include <rulewright/bot/card_lists.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/random.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <optional>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

std::string search(std::string_view candidates, std::string_view pattern,
                   TrumpSuit trump_suit = "♥") {
  const auto found = try_play_pattern(cards(candidates), pattern, trump_suit, "7");
  return found ? notation(*found) : "none";
}

TEST(TryPlayPattern, FindsTheFirstCombinationInItsOrder) {
  struct Case {
    std::string_view candidates, pattern, expected;
  };
  const Case cases[] = {
      // The big-joker pair is held back while four or more candidates remain.
      {"RJ RJ AS KS QC 3D 2D", "pairs", "none"},
      {"RJ RJ 3D", "pairs", "RJ RJ"},
      {"RJ RJ BJ BJ 3D", "tractor", "RJ RJ BJ BJ"},
      {"RJ RJ BJ BJ 3D 2D", "tractor", "none"},
      // A three-pair tractor comes before any two-pair one, whatever their strengths.
      {"AS AS KS KS 5C 5C 4C 4C 3C 3C", "tractor", "5C 5C 4C 4C 3C 3C"},
      {"AS AS KS KS 5C 5C 4C 4C", "tractor", "AS AS KS KS"},
      // 8 and 6 are neighbours under trump rank 7; equal-strength trump-rank pairs never chain.
      {"8S 8S 6S 6S", "tractor", "8S 8S 6S 6S"},
      {"7S 7S 7C 7C", "tractor", "none"},
      {"7H 7H 7S 7S", "tractor", "7H 7H 7S 7S"},
      {"KS QS JS 3D", "pairs", "none"},
      {"KS 3D KS 3D", "pairs", "KS KS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(search(c.candidates, c.pattern), c.expected) << c.candidates << " " << c.pattern;
  }
}

// The pairs-based search must give the exhaustive search's answer for every candidate list.
TEST(TryPlayPattern, AgreesWithTheExhaustiveSearch) {
  std::mt19937_64 rng(2024);
  const Cards deck = create_deck();
  const TrumpSuit trumps[] = {"♠", "♥", "BJ", TrumpSuit()};
  int found = 0;
  for (int round = 0; round < 1500; ++round) {
    // Draw from a narrow slice of the deck so pairs and tractors are common.
    const std::size_t first = static_cast<std::size_t>(draw_below(rng, deck.size() - 36));
    Cards pool(deck.begin() + static_cast<std::ptrdiff_t>(first),
               deck.begin() + static_cast<std::ptrdiff_t>(first + 36));
    pool.insert(pool.end(), {SMALL_JOKER, SMALL_JOKER, BIG_JOKER, BIG_JOKER});
    shuffle_in_place(pool, rng);
    const auto n = static_cast<std::size_t>(2 + draw_below(rng, 13));
    const TrumpSuit trump_suit = trumps[round % 4];
    Cards candidates(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(n));
    const cardlist::Judge judge{trump_suit, "7"};
    if (round % 2) cardlist::sort_strongest_first(candidates, judge);
    std::optional<Cards> first_found;
    for (std::string_view pattern : {"tractor", "pairs"}) {
      const auto fast = try_play_pattern(candidates, pattern, trump_suit, "7");
      const auto slow = try_play_pattern_exhaustive(candidates, pattern, trump_suit, "7");
      ASSERT_EQ(fast, slow) << notation(candidates) << " " << pattern;
      found += fast.has_value();
      if (!first_found) first_found = fast;
    }
    // The lead's combined step: the tractor, else the pairs.
    Cards combined = {SMALL_JOKER};
    const bool any = try_tractor_then_pairs(candidates, trump_suit, "7", combined);
    ASSERT_EQ(any, first_found.has_value()) << notation(candidates);
    ASSERT_EQ(combined, first_found.value_or(Cards{SMALL_JOKER})) << notation(candidates);
  }
  EXPECT_GT(found, 500);  // the lists really hold pairs and tractors
}

TEST(TryPlayPattern, CardsHeldMoreThanTwiceTakeTheExhaustiveSearch) {
  EXPECT_EQ(search("AS AS AS KS KS KS", "tractor"), "AS AS AS KS KS KS");
  EXPECT_EQ(search("3D 3D 3D 3D", "pairs"), "3D 3D 3D 3D");
  Cards out;
  ASSERT_TRUE(try_tractor_then_pairs(cards("3D 3D 3D 3D"), "♥", "7", out));
  EXPECT_EQ(notation(out), "3D 3D 3D 3D");
}

}  // namespace
}  // namespace rulewright
