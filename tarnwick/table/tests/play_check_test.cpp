#include <tarnwick/table/play_check.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulewright::Cards;
using tarnwick::table::check_play;
using testsupport::cards;
using testsupport::notation;

// Trump ♥, trump rank 7, the user at seat 0.
struct Case {
  const char* what;
  const char* hand;
  const char* lead;  // empty: the user leads
  const char* selected;
  const char* verdict;  // "accept" or the refusal's text key
};

TEST(PlayCheckTest, LeadsAndFollowsGetTheVerdictOfTheRules) {
  const Case cases[] = {
      {"nothing selected", "AS KS", "", "", "play_message_1"},
      {"two plain suits", "AS 3C", "", "AS 3C", "play_message_2"},
      {"a trump with a plain card", "7S AS", "", "7S AS", "play_message_2"},
      {"a single", "AS KS", "", "AS", "accept"},
      {"a pair", "KS KS", "", "KS KS", "accept"},
      {"a tractor", "KS KS QS QS", "", "KS KS QS QS", "accept"},
      {"one card too few", "8S 8S", "5S 5S", "8S", "play_message_3"},
      {"void in the led suit: any cards", "2C 3C 4D", "AS", "4D", "accept"},
      {"a pair the hand can answer", "8S 8S 9S 2C", "5S 5S", "8S 8S", "accept"},
      {"not the pair the hand holds", "8S 8S 9S 2C", "5S 5S", "8S 9S", "play_message_4"},
      {"another suit before the pattern", "8S 8S 9S 2C", "5S 5S", "8S 2C", "play_message_4"},
      {"no pair held: any led-suit cards", "8S 9S 2C", "5S 5S", "8S 9S", "accept"},
      {"no pair held: not another suit", "8S 9S 2C", "5S 5S", "8S 2C", "play_message_5"},
      {"a trump lead answered off suit fails the pattern first", "7S 3C", "2H", "3C",
       "play_message_4"},
      {"a trump-rank card follows a trump lead", "7S 3C", "2H", "7S", "accept"},
      {"short of the led suit, all of it played", "8S 2C 3C", "5S 5S", "8S 2C", "accept"},
      // The rules: every led-suit card the hand holds is played, so a follow of suggested
      // cards that leaves one out is refused.
      {"short of the led suit, one left out", "8S 2C 3C", "5S 5S", "2C 3C", "play_message_5"},
      // The rules count copies: one of two kings does not play both.
      {"short with a card held twice, one copy played", "KS KS 2C 3C 4C", "5S 5S 6S 6S",
       "KS 2C 3C 4C", "play_message_5"},
      {"short with a card held twice, both played", "KS KS 2C 3C 4C", "5S 5S 6S 6S", "KS KS 2C 3C",
       "accept"},
      // A tractor lead without a tractor to answer: the hand's pair is played, with led-suit
      // cards, not a trump pair in its place.
      {"tractor lead, the pair of the led suit", "8S 8S 10S 2S 3S QH QH", "5S 5S 6S 6S",
       "8S 8S 2S 3S", "accept"},
      {"tractor lead, a trump pair for the led suit's", "8S 8S 10S 2S 3S QH QH", "5S 5S 6S 6S",
       "QH QH 2S 3S", "play_message_5"},
      {"tractor lead, the pair broken up", "8S 8S 10S 2S 3S QH QH", "5S 5S 6S 6S", "8S 10S 2S 3S",
       "play_message_4"},
      // A throw of a single and a pair: the rules judge the one selection.
      {"throw follow with the pair whole", "QS QS 3S 4S 2C", "AS KS KS", "QS QS 3S", "accept"},
      {"throw follow with one card of the pair", "QS QS 3S 4S 2C", "AS KS KS", "QS 3S 4S",
       "play_message_4"},
      {"throw follow with another suit", "QS QS 3S 4S 2C", "AS KS KS", "QS QS 2C",
       "play_message_5"},
      {"throw follow short of the suit, all of it", "3S 4S 2C 3C", "AS KS KS", "3S 4S 2C",
       "accept"},
      {"throw follow short of the suit, one left out", "3S 4S 2C 3C", "AS KS KS", "3S 2C 3C",
       "play_message_5"},
  };
  const std::vector<Cards> hands = {{}, cards("2C"), cards("3C"), cards("4C")};
  for (const Case& c : cases) {
    rulewright::Trick trick;
    if (std::string(c.lead).size() > 0) trick = {{1, cards(c.lead)}};
    const auto v = check_play(cards(c.selected), trick, cards(c.hand), hands, 0, "♥", "7");
    const std::string got = v.accepted ? "accept" : std::string(v.message);
    EXPECT_EQ(got, c.verdict) << c.what;
    EXPECT_FALSE(v.is_throw) << c.what;
  }
}

TEST(PlayCheckTest, AThrowStandsOrIsReplacedByItsWeakestPart) {
  const struct {
    const char* others[3];
    const char* throw_cards;
    bool failed;
    const char* played;
    const char* message;
  } cases[] = {
      {{"2C", "3C", "4C"}, "AS KS", false, "", "flush_message_S"},
      {{"QS AS", "3C", "4C"}, "KS QS", true, "QS", "flush_message_1"},
      {{"2C", "AS AS", "4C"}, "KS KS QS QS 9S 9S", true, "9S 9S", "flush_message_2"},
  };
  for (const auto& c : cases) {
    const std::vector<Cards> hands = {cards(c.throw_cards), cards(c.others[0]), cards(c.others[1]),
                                      cards(c.others[2])};
    const auto v = check_play(cards(c.throw_cards), {}, cards(c.throw_cards), hands, 0, "♥", "7");
    ASSERT_TRUE(v.accepted) << c.throw_cards;
    EXPECT_TRUE(v.is_throw);
    EXPECT_EQ(v.flush_failed, c.failed) << c.throw_cards;
    EXPECT_EQ(notation(v.flush_failed_cards), c.played) << c.throw_cards;
    EXPECT_EQ(v.flush_message, c.message) << c.throw_cards;
  }
}

TEST(PlayCheckTest, AThrowWithoutTheOtherHandsIsRefused) {
  const auto v = check_play(cards("AS KS"), {}, cards("AS KS"), {}, 0, "♥", "7");
  EXPECT_FALSE(v.accepted);
  EXPECT_EQ(v.message, "play_message_2");
}

}  // namespace
