/*
 * Checks that a Card acts as a small value: equality, hashing and text form follow rank and suit,
 * other pairs of text are refused, and the ordinals fill a table without holes.
 */
#include <rulewright/rules/card.h>
#include <rulewright/rules/errors.h>

#include <gtest/gtest.h>

#include <tarnlog/text_form.h>

#include <unordered_map>
#include <utility>
#include <vector>

namespace rulewright {
namespace {

TEST(Card, IsTwoBytesAndComparesCountsAndPrintsByValue) {
  static_assert(sizeof(Card) == 2);
  const Card a("K", "♥");
  const Card b("K", "♥");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Card("K", "♠"));
  std::unordered_map<Card, int> counts;
  // The two cards are built separately but must hash and compare alike, so both increments reach
  // one entry.
  ++counts[a];
  ++counts[b];
  EXPECT_EQ(counts[Card("K", "♥")], 2);
  EXPECT_EQ(a.rank(), "K");
  EXPECT_EQ(a.suit(), "♥");
  EXPECT_EQ(Card("10", "♦").rank(), "10");
  EXPECT_EQ(tarnlog::repr(std::vector<Card>{a, Card("5", "♣")}), "[('K', '♥'), ('5', '♣')]");
  EXPECT_EQ(tarnlog::repr(Card("BJ", "BJ")), "('BJ', 'BJ')");
  EXPECT_EQ(Card("RJ", "RJ"), BIG_JOKER);
  EXPECT_TRUE(SMALL_JOKER.is_joker());
}

TEST(Card, RefusesWhatIsNotACard) {
  // Matching is exact: a lowercase k, a trailing space after 10 and a joker with another suit all
  // fail.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"1", "♠"},  {"T", "♠"},  {"K", "S"}, {"", ""},       {"BJ", "RJ"},
      {"RJ", "♠"}, {"7", "BJ"}, {"k", "♠"}, {"K", "TRUMP"}, {"10 ", "♠"}};
  for (auto [rank, suit] : bad) EXPECT_THROW(Card(rank, suit), InvalidCard) << rank << suit;
}

TEST(Card, OrdinalsAreDenseAndDistinct) {
  // Sized to the range of the ordinals, so at() throws if one falls outside it.
  std::vector<bool> seen(DISTINCT_CARDS, false);
  for (std::uint8_t s = 0; s < 4; ++s) {
    for (std::uint8_t r = 0; r < 13; ++r) seen.at(Card::from_index(r, s).ordinal()) = true;
  }
  seen.at(SMALL_JOKER.ordinal()) = true;
  seen.at(BIG_JOKER.ordinal()) = true;
  // Four suits of 13 and two jokers make 54; two cards sharing an ordinal would leave the count
  // lower.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 54);
}

}  // namespace
}  // namespace rulewright
