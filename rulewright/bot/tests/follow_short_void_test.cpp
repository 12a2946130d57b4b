/*
 * Seat 2 has too few cards of the led suit, or none, and must choose what to add: a trump to win,
 * points for a partner or a cheap discard. Most rows fix the exact answer, fill cards included.
 * The last test fixes only the number of cards and that the hand can supply them, since
 * overlapping tractors could make a pick repeat a card.
 */
#include <rulewright/bot/rule_based_bot.h>

#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/tests/bot_fixture.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

namespace rulewright {
namespace {

using testing::make_bot;
using testing::make_trick;
using testsupport::notation;

struct ShortVoidCase {
  const char* what;
  std::initializer_list<std::pair<int, std::string_view>> trick;
  const char* hand;
  const char* expected;
  // The rows that use it name seat 3, which still plays after the bot when seat 1 leads and could
  // then trump higher.
  std::vector<int> void_in_spades{};
};

// Trump "♥", rank "7"; the bot is seat 2 with partner seat 0.
void expect_short_void_plays(const ShortVoidCase& c) {
  RuleBasedBot bot = make_bot(2, {0}, c.hand);
  bot.suit_empty_players["♠"] = c.void_in_spades;
  EXPECT_EQ(notation(bot.play(make_trick(c.trick))), c.expected) << c.what;
}

TEST(BotFollowShort, FillsAfterTheLedSuit) {
  // The hand 3S KC 10D 9D is used twice so that only the winner differs: the ten goes to a
  // partner, the nine to an opponent. The fill card comes before the led-suit card in the answer.
  const ShortVoidCase cases[] = {
      {"strong partner gets a point card", {{0, "AS AS"}}, "3S KC 10D 9D", "10D 3S"},
      {"partner not strong keeps kings and tens", {{1, "AS AS"}}, "3S KC 10D 9D", "9D 3S"},
      {"a five counts as ordinary", {{1, "AS AS"}}, "3S QC 5D", "5D 3S"},
  };
  for (const ShortVoidCase& c : cases) expect_short_void_plays(c);
}

TEST(BotFollowVoid, WithATrumpMatch) {
  // The same hand gives different answers as the risk changes. Against 9S, 3H is enough to win,
  // but with seat 3 void in spades the bot discards 4D. Holding BJ and 7C under that risk, it
  // spends BJ when KS puts ten points on the table and 7C when there are none. Playing last, five
  // points are let go and ten are trumped, unless an ace such as AC makes the lead worth having.
  const ShortVoidCase cases[] = {
      {"weakest trump that beats", {{1, "9S"}}, "QH 3H KC 4D", "3H"},
      {"an opponent after it may overtrump", {{1, "9S"}}, "QH 3H KC 4D", "4D", {3}},
      {"overtrump risk, points on the table", {{1, "KS"}}, "BJ 7C 3H 4D", "BJ", {3}},
      {"overtrump risk, no points", {{1, "9S"}}, "BJ 7C 3H 4D", "7C", {3}},
      {"beating point trumps first", {{1, "9S"}}, "KH 3H 4D", "KH"},
      {"strong partner gets a king", {{0, "AS"}}, "QH 3H KC 4D", "KC"},
      {"a trump point card completes the feed", {{0, "AS AS"}}, "10H 10H 3H 4D", "10H 4D"},
      {"fourth, five points: lets it go", {{3, "JS"}, {0, "5S"}, {1, "2S"}}, "QH 3H KC 4D", "4D"},
      {"fourth, ten points: trumps", {{3, "JS"}, {0, "10S"}, {1, "2S"}}, "QH 3H KC 4D", "3H"},
      {"fourth, a strong lead to come", {{3, "JS"}, {0, "5S"}, {1, "2S"}}, "QH 3H AC 4D", "3H"},
      {"weakest beating trump pair", {{1, "9S 9S"}}, "QH QH 3H 3H 4D", "3H 3H"},
  };
  for (const ShortVoidCase& c : cases) expect_short_void_plays(c);
}

TEST(BotFollowVoid, WithoutATrumpMatch) {
  // The trumps 7C, QH and 3H hold no pair, so 9D 9D cannot be beaten. Against an opponent the ten
  // is kept as well; for a partner it is given, while the king pair stays whole.
  const ShortVoidCase cases[] = {
      {"keeps trump-rank card, aces, pairs", {{1, "9D 9D"}}, "7C QH 3H AS KS KS 10C 4C", "3H 4C"},
      {"partner led and wins: points", {{0, "AD AD"}}, "7C QH 3H AS KS KS 10C 4C", "4C 10C"},
  };
  for (const ShortVoidCase& c : cases) expect_short_void_plays(c);
}

// Three consecutive trump pairs against a two-pair tractor: the matching tractors share the
// middle pair, and no pick from them may hold a card more often than the hand does.
TEST(BotFollowVoid, OverlappingTrumpTractorsStayWithinTheHand) {
  // With KH KH QH QH JH JH the matches are K-Q and Q-J. Joining them lists QH four times though
  // the hand holds two, so a careless pick of four could ask for a third one.
  const struct {
    const char* what;
    std::initializer_list<std::pair<int, std::string_view>> trick;
  } cases[] = {
      {"beats", {{1, "9S 9S 8S 8S"}}},
      {"fourth, no points: lets it go",
       {{3, "9S 9S 8S 8S"}, {0, "4S 4S 3S 3S"}, {1, "2S 2S 5C 6C"}}},
      {"feeds a partner", {{0, "AS AS KS KS"}}},
  };
  for (const auto& c : cases) {
    for (const char* hand : {"KH KH QH QH JH JH", "QH QH JH JH 10H 10H", "KH KH QH QH JH JH 3C"}) {
      const RuleBasedBot bot = make_bot(2, {0}, hand);
      const Cards played = bot.play(make_trick(c.trick));
      EXPECT_EQ(played.size(), 4u) << c.what << " " << hand;
      // supplies counts copies, so a repeated card the hand holds only once or twice fails here
      // even when the number of cards is right.
      EXPECT_TRUE(cardlist::supplies(bot.hand, played))
          << c.what << " " << hand << ": " << notation(played);
    }
  }
}

}  // namespace
}  // namespace rulewright
