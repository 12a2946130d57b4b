/*
 * Seat 2 follows with more cards of the led suit than the lead has, so the tests are about which
 * of them it gives up. Each table covers one shape of lead and varies who is winning, what is on
 * the table and whether seat 2 plays last. The trick's first play is the lead, and expected cards
 * are compared in order as text.
 */
#include <rulewright/bot/rule_based_bot.h>

#include <rulewright/bot/tests/bot_fixture.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

using testing::make_bot;
using testing::make_trick;
using testsupport::notation;

struct FollowCase {
  const char* what;
  // The list does not own its plays; they live as long as the cases array the row is written in,
  // so a case must not be copied out of its test.
  std::initializer_list<std::pair<int, std::string_view>> trick;
  const char* hand;
  const char* expected;
};

// Trump "♥", rank "7"; the bot is seat 2 with partner seat 0.
void expect_plays(const FollowCase& c) {
  // With partner seat 0, seats 1 and 3 are the opponents. One play in the trick makes the bot
  // second, three make it last.
  const RuleBasedBot bot = make_bot(2, {0}, c.hand);
  EXPECT_EQ(notation(bot.play(make_trick(c.trick))), c.expected) << c.what;
}

// In the first row three pairs hold two matching tractors, Q-J and J-10, and the weaker is played.
// The other two rows share a hand with one pair: the kings must go, and only the two cards beside
// them change, 2S 5S for a partner and 3S 2S against an opponent.
TEST(BotFollowEnough, Tractors) {
  const FollowCase cases[] = {
      {"weakest matching tractor", {{1, "AS AS KS KS"}}, "QS QS JS JS 10S 10S 3C", "JS JS 10S 10S"},
      {"no tractor, strong partner feeds points",
       {{0, "9S 9S 10S 10S"}},
       "KS KS 5S 3S 2S 4C",
       "KS KS 2S 5S"},
      {"no tractor, partner not strong",
       {{1, "9S 9S 10S 10S"}},
       "KS KS 5S 3S 2S 4C",
       "KS KS 3S 2S"},
  };
  for (const FollowCase& c : cases) expect_plays(c);
}

TEST(BotFollowEnough, Pairs) {
  const FollowCase cases[] = {
      {"strong partner gets the cheapest point pair",
       {{0, "AS AS"}},
       "KS KS 10S 10S 9S 9S 5S 5S",
       "5S 5S"},
      {"cheapest pair that beats", {{1, "9S 9S"}}, "KS KS JS JS 5S 5S", "JS JS"},
      {"nothing beats: point pairs kept back", {{1, "AS AS"}}, "KS KS 10S 10S 4S 4S", "4S 4S"},
      {"no pair, strong partner", {{0, "AS AS"}}, "KS 10S 5S 3S", "10S 5S"},
      {"no pair, partner not strong", {{1, "9S 9S"}}, "KS 10S 5S 3S", "5S 3S"},
  };
  for (const FollowCase& c : cases) expect_plays(c);
}

// Position and points decide between winning and saving. Playing last against JS, the bot keeps
// its king back when the table holds no points, but takes the trick once 10S lies there or when it
// holds AC to lead next.
TEST(BotFollowEnough, Singles) {
  const FollowCase cases[] = {
      {"feeds a ten before a king", {{0, "AS"}}, "KS 10S 4S", "10S"},
      {"feeds the king", {{0, "AS"}}, "KS 4S", "KS"},
      {"a five is not fed", {{0, "AS"}}, "5S 4S", "4S"},
      {"trumped: keeps king and ten", {{0, "2S"}, {1, "3H"}}, "AS KS 10S", "AS"},
      {"highest card that beats", {{1, "JS"}}, "AS QS 3S", "AS"},
      {"fourth, nothing on the table", {{3, "JS"}, {0, "4S"}, {1, "3S"}}, "KS QS 9S", "9S"},
      {"fourth, ten points on the table", {{3, "JS"}, {0, "10S"}, {1, "3S"}}, "KS QS 9S", "KS"},
      {"fourth, a strong lead to come", {{3, "JS"}, {0, "4S"}, {1, "3S"}}, "KS QS 9S AC", "KS"},
      {"trump lead: the trump-rank card", {{1, "3H"}}, "7C AH 5H", "7C"},
      {"trump lead, fourth: cheapest beating trump",
       {{3, "4H"}, {0, "2H"}, {1, "10C"}},
       "7C AH 5H",
       "5H"},
      {"equal trump-rank card does not beat", {{1, "7S"}}, "7C 2H", "2H"},
  };
  for (const FollowCase& c : cases) expect_plays(c);
}

// Matching tractors that share pairs: the weakest cards of all of them would name a card more
// often than the hand holds it, or pair up two tractors' pairs into none.
TEST(BotFollowEnough, OverlappingTractorsGiveARealTractor) {
  // In the first row A-K-Q and K-Q-J both match and share two pairs, so pooling them would list
  // each KS twice over. In the last row 7S and 7C are equally strong, so their pairs are not
  // consecutive; a tractor needs 7H 7H with one of them.
  const FollowCase cases[] = {
      {"three-pair tractor against four pairs",
       {{1, "9S 9S 8S 8S 6S 6S"}},
       "AS AS KS KS QS QS JS JS 3C",
       "KS KS QS QS JS JS"},
      {"trump tractor against the ace pair and two trump-rank pairs",
       {{1, "3H 3H 2H 2H"}},
       "7S 7S 7C 7C AH AH 3C",
       "7C 7C AH AH"},
      {"the weakest pairs of two tractors make no tractor",
       {{1, "5H 5H 4H 4H"}},
       "7H 7H 7S 7S 7C 7C 3C",
       "7H 7H 7C 7C"},
  };
  for (const FollowCase& c : cases) expect_plays(c);
}

}  // namespace
}  // namespace rulewright
