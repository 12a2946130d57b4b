/*
 * These tests cover what surrounds the choice of a card: which leads count as strong, when a
 * partner counts as strong, how a follow match becomes the final play, and what is logged. Inner
 * decisions are checked through log lines, so a changed message text fails here even if the play
 * is the same. The last two tests use the bot as a plain seat record, first copied from another
 * record and then handed to the partner search.
 */
#include <rulewright/bot/rule_based_bot.h>

#include <rulewright/bot/tests/bot_fixture.h>
#include <rulewright/rules/partners.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

using testing::make_bot;
using testing::make_trick;
using testsupport::cards;
using testsupport::notation;

TEST(RuleBasedBot, StrongLeads) {
  // The limits sit between neighbouring rows: a pair of kings is strong and a pair of queens is
  // not, a single ace is and a single king is not. 7S is strong while hearts are trump but not
  // with BJ as the trump suit.
  const struct {
    const char* trump_suit;
    const char* played;
    bool strong;
  } cases[] = {
      {"♥", "KS KS", true},  {"♥", "QS QS", false}, {"♥", "QH QH", false},
      {"♥", "KH KH", true},  {"♥", "AS", true},     {"♥", "KS", false},
      {"♥", "KH", false},    {"♥", "7S", true},     {"♥", "AS AS KS KS", true},
      {"♥", "AS KS", false}, {"BJ", "KS KS", true}, {"BJ", "QS QS", false},
      {"BJ", "AS", true},    {"BJ", "7S", false},   {"BJ", "RJ", false},
  };
  for (const auto& c : cases) {
    const RuleBasedBot bot(1, c.trump_suit, "7");
    EXPECT_EQ(bot.lead_strong_cards(cards(c.played)), c.strong) << c.trump_suit << " " << c.played;
  }
}

// Both conditions are needed. In the third row seat 0 is winning, yet the answer is False because
// seat 1 has still to play; in the second the bot is last but an opponent wins.
TEST(RuleBasedBot, PartnerIsStrongWhenItWinsAndTheBotPlaysLast) {
  const struct {
    std::initializer_list<std::pair<int, std::string_view>> trick;
    const char* line;
  } cases[] = {
      {{{3, "4S"}, {0, "9S"}, {1, "2S"}},
       "DEBUG Player 2 partner_is_strong: True, current_winner: 0"},
      {{{3, "4S"}, {0, "2S"}, {1, "9S"}},
       "DEBUG Player 2 partner_is_strong: False, current_winner: 1"},
      {{{0, "9S"}}, "DEBUG Player 2 partner_is_strong: False, current_winner: 0"},
      {{{0, "9S"}, {1, "AS"}}, "DEBUG Player 2 partner_is_strong: False, current_winner: 1"},
  };
  for (const auto& c : cases) {
    // A new capture for each row keeps a line logged by an earlier row from satisfying this one.
    testsupport::LogCapture cap;
    make_bot(2, {0}, "KS 3S 4C").play(make_trick(c.trick));
    EXPECT_TRUE(testing::has_line(cap, c.line)) << c.line;
  }
}

TEST(RuleBasedBot, LogsTheFollowMatch) {
  testsupport::LogCapture cap;
  make_bot(2, {0}, "KS KS 3S").play(make_trick({{1, "AS AS"}}));
  EXPECT_TRUE(testing::has_line(cap,
                                "DEBUG Player 2 matched suit: enough, pattern: True, candidate: "
                                "[('K', '♠'), ('K', '♠')]"));
  // Drops the first play's lines, so the next check can only match the second play.
  cap.clear();
  make_bot(2, {0}, "3S 2H QC").play(make_trick({{1, "AS AS"}}));
  EXPECT_TRUE(testing::has_line(cap,
                                "DEBUG Player 2 matched suit: shorter, pattern: 1, candidate: "
                                "[('Q', '♣'), ('3', '♠')]"));
}

// The same two hands as in the log test above: a candidate that already has two cards is played as
// it was logged, in the same order.
TEST(RuleBasedBot, PlaysTheFollowMatchWhenItHoldsJustTheCount) {
  EXPECT_EQ(notation(make_bot(2, {0}, "KS KS 3S").play(make_trick({{1, "AS AS"}}))), "KS KS");
  EXPECT_EQ(notation(make_bot(2, {0}, "3S 2H QC").play(make_trick({{1, "AS AS"}}))), "QC 3S");
}

// Four cards are owed with one spade in hand. 3S and 5C leave two places, filled by the 2H pair,
// and 9H stays behind.
TEST(RuleBasedBot, TopsUpFromTheRestOfTheHandAndReportsAShortHand) {
  // The pool after the led-suit card holds one club; the two heart pairs make up the rest.
  EXPECT_EQ(notation(make_bot(2, {0}, "3S 5C 2H 2H 9H").play(make_trick({{1, "AS AS KS KS"}}))),
            "2H 2H 5C 3S");
  // With one card against a lead of two, the bot plays what it has and logs an error instead of
  // throwing.
  testsupport::LogCapture cap;
  EXPECT_EQ(notation(make_bot(2, {0}, "3S").play(make_trick({{1, "AS AS"}}))), "3S");
  EXPECT_TRUE(testing::has_line(cap, "ERROR Candidate cards length mismatch: expected 2, got 1"));
}

// The bot takes its hand, partners and trump from the record. This hand does not pass through
// make_bot's sorting, so it is written in the order the bot should see.
TEST(RuleBasedBot, PlaysForACopiedSeatRecord) {
  PlayerRecord human(0, "♥", "7");
  human.hand = cards("AS KS KS 3C");
  human.partner_id = {2};
  const RuleBasedBot stand_in(human);
  EXPECT_EQ(stand_in.partner_id, human.partner_id);
  EXPECT_EQ(notation(stand_in.play({})), "AS KS KS");
}

// The partner finding of the rules works on the bots' records directly.
TEST(RuleBasedBot, PartnersAreFoundOnTheRecords) {
  std::vector<RuleBasedBot> bots;
  for (const char* hand : {"3S", "7H AS", "4C", "7H KD"}) bots.push_back(make_bot(0, {}, hand));
  // make_bot gave all four seat 0, so the real seats must be set before the search, which reports
  // its teams by player_id.
  for (int seat = 0; seat < 4; ++seat) bots[static_cast<std::size_t>(seat)].player_id = seat;
  // Seats 1 and 3 each hold a 7H and become the defenders; the remaining two are paired with each
  // other. The search also writes partner_id into the bots passed in, which the checks below read.
  const auto [same, defense, attack] = find_partners(bots, Card("7", "♥"));
  EXPECT_EQ(defense, (std::vector<int>{1, 3}));
  EXPECT_EQ(bots[1].partner_id, std::vector<int>{3});
  EXPECT_EQ(bots[0].partner_id, std::vector<int>{2});
}

}  // namespace
}  // namespace rulewright
