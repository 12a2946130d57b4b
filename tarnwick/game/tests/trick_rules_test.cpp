/*
 * Checks the bookkeeping of a play on small hands written in card notation, with the error lines
 * read back from a log capture. The first two tests carry state from call to call: the lead's
 * count and the shrinking hand are inputs of the next call, so their calls must keep their order.
 * The partner and void checks run mostly from tables of cases.
 */
#include <tarnwick/game/trick_rules.h>

#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::game;
using testsupport::card;
using testsupport::cards;

TEST(TrickRules, TheLeadSetsTheCountAndALongerFollowIsCut) {
  testsupport::LogCapture log;
  // Empty until the first call stores the lead's 2; the later plays of three cards and of one are
  // measured against it.
  std::optional<std::size_t> expected;
  EXPECT_EQ(cut_to_count(cards("AS AS"), expected, 1), cards("AS AS"));
  EXPECT_EQ(expected, 2u);
  EXPECT_EQ(cut_to_count(cards("KS QS JS"), expected, 2), cards("KS QS"));
  EXPECT_TRUE(log.contains("Error: Player 2 played 3 cards, expected 2."));
  EXPECT_EQ(cut_to_count(cards("KS"), expected, 3), cards("KS"));
  EXPECT_TRUE(log.contains("Error: Player 3 played 1 cards, expected 2."));
}

TEST(TrickRules, OnlyHeldCardsLeaveTheHandAndEnterTheTrick) {
  testsupport::LogCapture log;
  rulewright::Cards hand = cards("AS AS KS 5H");
  EXPECT_EQ(take_played_cards(hand, cards("AS AS"), 0), cards("AS AS"));
  EXPECT_EQ(hand, cards("KS 5H"));
  // One KS is left after the first call, so the second KS and the QD are both refused and only 5H
  // remains.
  EXPECT_EQ(take_played_cards(hand, cards("KS KS QD"), 0), cards("KS"));
  EXPECT_EQ(hand, cards("5H"));
  EXPECT_TRUE(log.contains("Error: Player 0 played ('K', '♠'), which its hand does not hold"));
  EXPECT_TRUE(log.contains("('Q', '♦')"));
}

TEST(TrickRules, AFollowShowsAVoidInAPlainLeadOnce) {
  const std::vector<std::string> non_trump = {"♥", "♣", "♦"};  // spades are trump
  const rulewright::Trick heart_lead = {{0, cards("AH")}};
  struct Case {
    const char* play;
    bool void_in_hearts;
  };
  // With hearts led, a club, a joker and a trump spade each show the void. The 7H is a trump by
  // its rank, yet it still counts as a heart here and records nothing.
  const Case cases[] = {{"5C", true}, {"BJ", true}, {"2S", true}, {"3H", false}, {"7H", false}};
  for (const Case& c : cases) {
    rulewright::SuitEmptyPlayers voids;
    record_void(voids, heart_lead, 2, cards(c.play), "♠", "7", non_trump);
    EXPECT_EQ(voids["♥"] == std::vector<int>{2}, c.void_in_hearts) << c.play;
  }
  rulewright::SuitEmptyPlayers voids;
  record_void(voids, heart_lead, 2, cards("5C 6C"), "♠", "7", non_trump);
  record_void(voids, heart_lead, 2, cards("8D"), "♠", "7", non_trump);
  EXPECT_EQ(voids["♥"], std::vector<int>{2}) << "listed once";
  rulewright::SuitEmptyPlayers after_trump_lead;
  // The 7H leads as a trump because 7 is the trump rank, so the club that follows says nothing
  // about hearts.
  record_void(after_trump_lead, {{0, cards("7H")}}, 1, cards("5C"), "♠", "7", non_trump);
  EXPECT_EQ(after_trump_lead, rulewright::SuitEmptyPlayers{}) << "a trump lead records nothing";
  // A joker trump leaves all four suits plain.
  rulewright::SuitEmptyPlayers joker_game;
  // Spades are a plain suit here, so a heart on the ace of spades shows a void in spades.
  record_void(joker_game, {{0, cards("AS")}}, 3, cards("2H"), "BJ", "7", {"♠", "♥", "♣", "♦"});
  EXPECT_EQ(joker_game["♠"], std::vector<int>{3});
}

TEST(TrickRules, ThePartnerIsRevealedByTheRightPlays) {
  const rulewright::Card called = card("7H");
  struct Case {
    const char* play;
    int player;
    bool is_1v3;
    // What the hand holds once the play has left it; it decides the result only when a lone host
    // plays one copy.
    const char* hand_after;
    PartnerReveal reveal;
  };
  const Case cases[] = {
      {"7H 7H", 1, false, "", PartnerReveal::both_called_cards},
      {"7H 7H", 2, false, "", PartnerReveal::both_called_cards},  // the host too
      {"7H", 3, false, "", PartnerReveal::partner},
      {"7H", 2, false, "", PartnerReveal::none},   // the host plays one
      {"7H", 2, true, "7H", PartnerReveal::none},  // the lone host still holds one
      {"7H", 2, true, "AS", PartnerReveal::second_called_card},
      {"AS", 1, false, "", PartnerReveal::none},
  };
  // Seat 2 is passed as the host for every case, so the rows with player 2 are the host's own
  // plays.
  for (const Case& c : cases)
    EXPECT_EQ(partner_reveal(cards(c.play), called, c.player, 2, c.is_1v3, cards(c.hand_after)),
              c.reveal)
        << c.play << " by " << c.player;
}

TEST(TrickRules, AReplayShowsAtMostTheChosenNumber) {
  EXPECT_EQ(num_tricks_to_replay(5, 3), 3u);
  // With fewer finished tricks than chosen, the finished number is the limit.
  EXPECT_EQ(num_tricks_to_replay(2, 3), 2u);
  EXPECT_EQ(num_tricks_to_replay(0, 3), 0u);
}

}  // namespace
