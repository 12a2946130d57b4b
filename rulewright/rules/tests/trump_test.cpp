/*
 * Checks how trump suits and ranks are read from text, including missing values, and which inputs
 * are refused at construction or only on use. It also ties suit codes to positions in
 * CALLING_ORDER.
 */
#include <rulewright/rules/card.h>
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
  // Text that names no suit is refused at once, but "TRUMP" is accepted as no suit.
  EXPECT_THROW(TrumpSuit("hearts"), RulesError);
  EXPECT_TRUE(TrumpSuit("TRUMP").is_none());
}

// The calling-card counts, the server's count records and the language files' suit names are all
// read by position in the calling order.
TEST(TrumpSuit, ItsCodeIsItsPlaceInTheCallingOrder) {
  ASSERT_EQ(CALLING_ORDER.size(), 6u);
  for (std::size_t i = 0; i < CALLING_ORDER.size(); ++i) {
    EXPECT_EQ(TrumpSuit(CALLING_ORDER[i]).code(), i) << CALLING_ORDER[i];
    EXPECT_EQ(TrumpSuit(CALLING_ORDER[i]).text(), CALLING_ORDER[i]);
  }
  // The jokers take the last two places, after the four suits and in the order of JOKERS.
  EXPECT_EQ(CALLING_ORDER[4], JOKERS[0]);
  EXPECT_EQ(CALLING_ORDER[5], JOKERS[1]);
}

TEST(TrumpRank, KeepsAnUnknownRankUntilItIsLookedUp) {
  // Ranks count from 0 at the two, so the seven is 5 and the ace 12.
  EXPECT_EQ(TrumpRank("7").index(), 5);
  EXPECT_EQ(TrumpRank("A").index(), 12);
  EXPECT_FALSE(TrumpRank("X").is_known());
  EXPECT_FALSE(TrumpRank(std::nullopt).is_known());
  // Construction accepts any text; only asking for the index of an unknown rank throws.
  EXPECT_THROW(TrumpRank("X").index(), RulesError);
}

}  // namespace
}  // namespace rulewright
