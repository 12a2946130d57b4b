#include <rulewright/rules/rules.h>

#include <gtest/gtest.h>

#include <tarnlog/text_form.h>

#include <unordered_map>

namespace rulewright {
namespace {

TEST(Card, IsTwoBytesAndComparesByValue) {
  static_assert(sizeof(Card) == 2);
  const Card a("K", "♥");
  const Card b("K", "♥");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Card("K", "♠"));
  std::unordered_map<Card, int> counts;
  ++counts[a];
  ++counts[b];
  EXPECT_EQ(counts[Card("K", "♥")], 2);
  EXPECT_EQ(a.rank(), "K");
  EXPECT_EQ(a.suit(), "♥");
  EXPECT_EQ(tarnlog::repr(Cards{a, Card("5", "♣")}), "[('K', '♥'), ('5', '♣')]");
  EXPECT_EQ(tarnlog::repr(Card("BJ", "BJ")), "('BJ', 'BJ')");
}

TEST(Card, RefusesWhatIsNotACard) {
  for (auto [rank, suit] : std::vector<std::pair<const char*, const char*>>{{"1", "♠"},
                                                                            {"T", "♠"},
                                                                            {"K", "S"},
                                                                            {"", ""},
                                                                            {"BJ", "RJ"},
                                                                            {"RJ", "♠"},
                                                                            {"K", "TRUMP"}}) {
    EXPECT_THROW(Card(rank, suit), InvalidCard) << rank << " " << suit;
  }
}

}  // namespace
}  // namespace rulewright
