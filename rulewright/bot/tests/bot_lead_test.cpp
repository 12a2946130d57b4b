/*
 * Seat 1 gets a hand, is asked to lead by an empty trick, and its answer is compared as text, so
 * both the cards and their order count. make_bot puts the hand into display order before the bot
 * sees it, and ties are settled in that order, not in the order a row is written. One table runs
 * with no recorded voids; the other fills suit_empty_players before play is called.
 */
#include <rulewright/bot/rule_based_bot.h>

#include <rulewright/bot/tests/bot_fixture.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

using testing::make_bot;
using testsupport::notation;

struct LeadCase {
  const char* what;
  const char* hand;
  const char* expected;
  // 2 is clubs and 3 is diamonds. The first table leaves it at -1 and never reads it; rows of the
  // second must set it, because it is cast to an unsigned index there.
  int void_suit = -1;             // index in SUITS listed as void for `void_seats`
  std::vector<int> void_seats{};  // those seats
};

// Trump suit "♦", trump rank "7": spades, hearts and clubs are plain.
TEST(BotLead, TriesInTheirOrder) {
  // A hand usually also holds what a later try would lead, so a row fails if two tries swap
  // places: three low spade pairs go before the stronger KH KH.
  const LeadCase cases[] = {
      {"single ace with both kings", "AS KS KS 3C 4H", "AS KS KS"},
      {"single ace with one king", "AS KS 3C 4H", "AS"},
      {"ace pair, one king, both queens", "AS AS KS QS QS 3C", "AS AS KS QS QS"},
      {"ace pair, one king, one queen", "AS AS KS QS 3C", "AS AS KS"},
      {"ace pair, both kings, a queen", "AS AS KS KS QS 3C", "AS AS KS KS QS"},
      {"ace pair alone", "AS AS QS 3C", "AS AS"},
      {"first ace in hand order", "AC 4C AH 3S", "AH"},
      {"plain tractor before a stronger pair", "KH KH 5S 5S 4S 4S 3S 3S 2C", "5S 5S 4S 4S 3S 3S"},
      {"first plain king", "KC KH 3S 4C 9D", "KH"},
      {"trump pair without jokers", "9D 9D BJ BJ 3S 4H", "9D 9D"},
      {"small-joker pair last of the pairs", "BJ BJ 3S 4H 5C", "BJ BJ"},
      {"four jokers with fewer than 6 cards", "BJ BJ RJ RJ 3S", "BJ BJ RJ RJ"},
      {"six cards keep the big jokers back", "BJ BJ RJ RJ 3S 4C", "BJ BJ"},
      {"weakest card", "QS 9H 3C 5S", "3C"},
      {"first weakest card in hand order", "QS 3C 3H 9H", "3H"},
      {"a plain card below every trump", "2D 3S", "3S"},
      {"big-joker pair as the hand's only pair", "RJ RJ 4S", "RJ RJ"},
  };
  for (const LeadCase& c : cases) {
    const RuleBasedBot bot = make_bot(1, {3}, c.hand, "♦");
    EXPECT_EQ(notation(bot.play({})), c.expected) << c.what;
  }
}

// Seat 1 throws a suit when seats 0, 2 and 3 are all listed void in it. The list {1, 2, 3} leaves
// seat 0 out, so the same three clubs give only the weakest card.
TEST(BotLead, ThrowsASuitOnlyItStillHolds) {
  const LeadCase cases[] = {
      {"three clubs below the king", "QC JC 3C 4H", "QC JC 3C", 2, {0, 2, 3}},
      {"two clubs fall through to the weakest card", "QC 3C 4H", "3C", 2, {0, 2, 3}},
      {"a list naming the player itself", "QC JC 3C 4H", "3C", 2, {1, 2, 3}},
      {"all trumps, others void in the trump suit", "RJ 7D 9D 3D", "RJ 7D 9D 3D", 3, {0, 2, 3}},
  };
  for (const LeadCase& c : cases) {
    RuleBasedBot bot = make_bot(1, {3}, c.hand, "♦");
    bot.suit_empty_players.at(static_cast<std::size_t>(c.void_suit)) = c.void_seats;
    EXPECT_EQ(notation(bot.play({})), c.expected) << c.what;
  }
}

TEST(BotLead, EmptyHandLeadsNothing) { EXPECT_TRUE(make_bot(1, {}, "").play({}).empty()); }

}  // namespace
}  // namespace rulewright
