/*
 * Checks that cards are counted copy by copy when a hand is asked whether it holds them or has
 * them taken out, and how a burial is refused or turned into a command with its counts of called
 * cards.
 */
#include <tarnwick/online/online_turns.h>
#include <tarnwick/online/tests/trump_named.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace tarnwick::online {
namespace {

using testsupport::cards;

TEST(OnlineTurns, HoldingAndTakingOutCountsCopies) {
  EXPECT_TRUE(holds_all(cards("AS AS KH"), cards("AS AS")));
  EXPECT_FALSE(holds_all(cards("AS KH"), cards("AS AS")));
  EXPECT_TRUE(holds_all(cards("AS"), cards("")));
  EXPECT_EQ(without(cards("AS AS KH"), cards("AS")), cards("AS KH"));
  EXPECT_EQ(without(cards("AS AS KH"), cards("AS AS")), cards("KH"));
  // A card the hand lacks is passed over; the others still go.
  EXPECT_EQ(without(cards("AS KH"), cards("QD KH")), cards("AS"));
}

TEST(OnlineTurns, ABurialIsEightCardsOfTheHandWithoutBothCalledCards) {
  const auto hand = cards("7H 7H 2S 3S 4S 5S 6S 8S 9S 10S");
  EXPECT_EQ(burial_refusal(hand, cards("2S 3S 4S 5S 6S 8S 9S 10S"), trump_named("♥")),
            std::nullopt);
  EXPECT_EQ(burial_refusal(hand, cards("7H 3S 4S 5S 6S 8S 9S 10S"), trump_named("♥")),
            std::nullopt);
  // With hearts as trump, burying both 7H is refused, though one alone passed above; the same
  // eight cards pass next when there is no trump.
  EXPECT_TRUE(burial_refusal(hand, cards("7H 7H 4S 5S 6S 8S 9S 10S"), trump_named("♥")));
  EXPECT_EQ(burial_refusal(hand, cards("7H 7H 4S 5S 6S 8S 9S 10S"), std::nullopt), std::nullopt);
  EXPECT_TRUE(burial_refusal(hand, cards("2S 3S 4S 5S 6S 8S 9S"), trump_named("♥")));
  // Eight cards again, but the hand has a single 2S, so naming it twice is refused.
  EXPECT_TRUE(burial_refusal(hand, cards("2S 2S 4S 5S 6S 8S 9S 10S"), trump_named("♥")));
}

TEST(OnlineTurns, BaguoStaysOnlyWithTheCalledCardBuried) {
  // Slot 1 is hearts, with two held. Baguo with one 7H buried sends 2 - 1 = 1; the other two cases
  // send these counts unchanged.
  const CallingCounts counts{0, 2, 0, 0, 0, 0};
  const struct {
    bool is_baguo;
    const char* buried;
    BurialCommand expected;
  } cases[] = {
      {true, "7H 3S 4S 5S 6S 8S 9S 10S", {true, {0, 1, 0, 0, 0, 0}}},
      {true, "2S 3S 4S 5S 6S 8S 9S 10S", {false, counts}},
      {false, "7H 3S 4S 5S 6S 8S 9S 10S", {false, counts}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(burial_command(c.is_baguo, cards(c.buried), trump_named("♥"), counts), c.expected)
        << c.buried;
}

}  // namespace
}  // namespace tarnwick::online
