/*
 * Checks the claims that change a round's trump and the test for holding both called cards. A call
 * succeeds once per round; an anti-call needs an open window that lists its suit, and winning
 * closes that window.
 */
#include <tarnwick/game/calls.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::game::check_baguo;
using tarnwick::game::claim_anti_call;
using tarnwick::game::claim_call;
using tarnwick::shell::RoundState;
using testsupport::cards;

TEST(CallsTest, TheFirstCallWinsWholeAndALaterOneChangesNothing) {
  RoundState r;
  ASSERT_TRUE(claim_call(r, 0, "♣"));
  EXPECT_FALSE(claim_call(r, 2, "♥"));
  EXPECT_TRUE(r.is_called);
  EXPECT_EQ(r.host_player, 0);
  EXPECT_EQ(r.called_suit.value_or(""), "♣");
  EXPECT_EQ(r.trump_suit.value_or(""), "♣");
}

TEST(CallsTest, AnAntiCallNeedsTheOpenWindowAndOneOfItsSuits) {
  RoundState r;
  EXPECT_FALSE(claim_anti_call(r, "♥")) << "no window open";
  // A refused ♦ must leave this window as it is, or the RJ claim after it would fail too.
  r.anti_call_window = std::vector<std::string>{"♥", "RJ"};
  EXPECT_FALSE(claim_anti_call(r, "♦"));
  ASSERT_TRUE(claim_anti_call(r, "RJ"));
  EXPECT_EQ(r.anti_called_trump.value_or(""), "RJ");
  EXPECT_EQ(r.trump_suit.value_or(""), "RJ");
  EXPECT_FALSE(r.anti_call_window);
  EXPECT_FALSE(claim_anti_call(r, "♥")) << "the window closed with the first press";
}

TEST(CallsTest, BothCalledCardsAreTwoTrumpRankCardsOfTheCalledSuit) {
  // The two 7s need not be adjacent, as 7H 2C 7H shows. A pair in another suit or a pair of jokers
  // does not count, nor does any pair when no suit was called.
  const struct {
    const char* hand;
    std::optional<std::string> called;
    bool both;
  } cases[] = {
      {"", "♥", false},         {"7H AS", "♥", false},          {"7H 2C 7H", "♥", true},
      {"7S 7S 7H", "♥", false}, {"7H 7H", std::nullopt, false}, {"BJ BJ 7H", "♥", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_baguo(cards(c.hand), c.called, "7"), c.both) << c.hand;
}

}  // namespace
