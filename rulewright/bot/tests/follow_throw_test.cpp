/*
 * Seat 2 answers leads made of several parts, such as a pair with a single. The rows run from
 * holding more of the led suit than needed, through exactly enough and too few, to none at all. A
 * second test reads the log of one such play to check how the lead was split and why trumps were
 * chosen.
 */
#include <rulewright/bot/rule_based_bot.h>

#include <rulewright/bot/tests/bot_fixture.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

using testing::make_bot;
using testing::make_trick;
using testsupport::notation;

struct ThrowCase {
  const char* what;
  std::initializer_list<std::pair<int, std::string_view>> trick;
  const char* hand;
  const char* expected;
};

// Trump "♥", rank "7"; the bot is seat 2 with partner seat 0.
TEST(BotFollowThrow, AnswersByTheCardsHeldInTheLedSuit) {
  // The answer mirrors the parts of the lead where it can: KS KS QS asks for a pair and a single,
  // so 5S 5S and 3S go. In the first row keeping the ace leaves 9S 9S 5S 3S for three places, so
  // the nines are split. When void, 5H 5H 9H matches a pair and a single and trumps; 5H 5H 9H 9H
  // cannot match a tractor, because fives and nines are not consecutive.
  const ThrowCase cases[] = {
      {"more: singles, ace kept, pair broken", {{1, "QS 10S 4S"}}, "AS 9S 9S 5S 3S", "9S 5S 3S"},
      {"more: no pair against the lead pair", {{1, "KS KS QS"}}, "9S 8S 6S 4S", "8S 6S 4S"},
      {"more: weakest pair and single", {{1, "KS KS QS"}}, "AS 10S 10S 5S 5S 3S", "3S 5S 5S"},
      {"more: tractor answered by a tractor",
       {{1, "AC AC KC KC 9C"}},
       "QC QC JC JC 8C 8C 4C 3C",
       "3C QC JC QC JC"},
      {"exactly as many, strongest first", {{1, "QS 10S 4S"}}, "3S KS 9S 5C", "KS 9S 3S"},
      {"fewer, partner winning", {{0, "KS KS QS"}}, "4S 9C 9C KD 2D 3H 7C RJ", "2D KD 4S"},
      {"fewer, opponent winning", {{1, "KS KS QS"}}, "4S 9C 9C KD 2D 3H 7C RJ", "3H 2D 4S"},
      {"void, fourth, partner winning: points",
       {{3, "AS KS QS"}, {0, "3H 4H 5H"}, {1, "2S 3S 4S"}},
       "KC 3C 10D 4D 2H",
       "3C KC 10D"},
      {"void, second after an opponent's throw: trumps",
       {{1, "AS AS KS"}},
       "5H 5H 9H 3C 4D",
       "9H 5H 5H"},
      {"void against a throw of singles: discards",
       {{1, "AS KS QS"}},
       "5H 5H 9H 3C 4D",
       "5H 4D 3C"},
      {"void, partner led an ace: points, no trumping",
       {{0, "AS AS KS"}},
       "5H 5H 9H KC 4D",
       "5H 4D KC"},
      {"void, no trump tractor of the needed length",
       {{1, "AS AS KS KS 3S"}},
       "5H 5H 9H 9H 2H 3C 4D",
       "5H 5H 2H 4D 3C"},
  };
  for (const ThrowCase& c : cases) {
    const RuleBasedBot bot = make_bot(2, {0}, c.hand);
    EXPECT_EQ(notation(bot.play(make_trick(c.trick))), c.expected) << c.what;
  }
}

TEST(BotFollowThrow, LogsItsReasoning) {
  // The capture has to exist before play is called, since the reasoning is logged during the call.
  testsupport::LogCapture cap;
  const RuleBasedBot bot = make_bot(2, {0}, "5H 5H 9H 3C 4D");
  bot.play(make_trick({{1, "AS AS KS"}}));
  // A pair is logged as one card: AS AS appears once under pairs, and KS, the single, is not
  // listed.
  EXPECT_TRUE(
      testing::has_line(cap,
                        "DEBUG leads flush pattern: flush_singles_pairs, pairs: [('A', '♠')], "
                        "tractors: []"));
  EXPECT_TRUE(
      testing::has_line(cap, "DEBUG Current trick winner: 1, lead player: 1, partner_id: [0]"));
  EXPECT_TRUE(testing::has_line(cap,
                                "DEBUG Player 2 can beat flush lead with trump cards: "
                                "[('9', '♥'), ('5', '♥'), ('5', '♥')]"));
}

}  // namespace
}  // namespace rulewright
