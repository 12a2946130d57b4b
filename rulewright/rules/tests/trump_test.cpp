#include <rulewright/rules/errors.h>
#include <rulewright/rules/trump.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rulewright {
namespace {

TEST(TrumpSuit, ReadsSuitsJokersAndNoValue) {
  EXPECT_EQ(TrumpSuit("♥").text(), "♥");
  EXPECT_TRUE(TrumpSuit("BJ").is_joker_declared());
  EXPECT_TRUE(TrumpSuit("RJ").is_joker_declared());
  EXPECT_FALSE(TrumpSuit("♦").is_joker_declared());
  EXPECT_TRUE(TrumpSuit(std::nullopt).is_none());
  EXPECT_TRUE(TrumpSuit("").is_none());
  EXPECT_TRUE(TrumpSuit(std::optional<std::string>()).is_none());
  EXPECT_EQ(TrumpSuit(std::string("♣")), TrumpSuit("♣"));
  EXPECT_EQ(TrumpSuit().text(), std::nullopt);
  EXPECT_THROW(TrumpSuit("hearts"), RulesError);
  EXPECT_TRUE(TrumpSuit("TRUMP").is_none());
}

TEST(TrumpRank, KeepsAnUnknownRankUntilItIsLookedUp) {
  EXPECT_EQ(TrumpRank("7").index(), 5);
  EXPECT_EQ(TrumpRank("A").index(), 12);
  EXPECT_FALSE(TrumpRank("X").is_known());
  EXPECT_FALSE(TrumpRank(std::nullopt).is_known());
  EXPECT_THROW(TrumpRank("X").index(), RulesError);
}

}  // namespace
}  // namespace rulewright
