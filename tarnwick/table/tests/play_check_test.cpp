#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/tractor_match.h>
#include <tarnwick/table/play_check.h>
#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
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

void expect_verdict(const Case& c) {
  const std::vector<Cards> hands = {{}, cards("2C"), cards("3C"), cards("4C")};
  rulewright::Trick trick;
  if (std::string(c.lead).size() > 0) trick = {{1, cards(c.lead)}};
  const auto v = check_play(cards(c.selected), trick, cards(c.hand), hands, 0, "♥", "7");
  const std::string got = v.accepted ? "accept" : std::string(v.message);
  EXPECT_EQ(got, c.verdict) << c.what;
  EXPECT_FALSE(v.is_throw) << c.what;
}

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
      {"another suit where the pattern fails too", "8S 8S 9S 2C", "5S 5S", "8S 2C",
       "play_message_5"},
      {"no pair held: any led-suit cards", "8S 9S 2C", "5S 5S", "8S 9S", "accept"},
      {"no pair held: not another suit", "8S 9S 2C", "5S 5S", "8S 2C", "play_message_5"},
      {"a trump lead answered off suit", "7S 3C", "2H", "3C", "play_message_5"},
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
      // Exactly as many led-suit cards as the throw, one copy of a pair left in the hand: the
      // shape fails too, but the card of another suit is the fault named.
      {"throw follow with one copy of the pair and another suit", "QS QS JS 2C", "AS KS KS",
       "QS JS 2C", "play_message_5"},
  };
  for (const Case& c : cases) expect_verdict(c);
}

// A card of another suit while the hand holds enough of the led suit is refused as the suit,
// whichever check meets it first; every other refusal keeps its own message.
TEST(PlayCheckTest, ACardOfAnotherSuitIsNamedAsTheSuitWhereTheHandCanFollowIt) {
  const Case cases[] = {
      {"an ace of clubs on a single ace of spades", "KS 3S AC 2D", "AS", "AC", "play_message_5"},
      {"a club beside a spade on a pair the hand can answer", "8S 8S 9S 2C", "5S 5S", "8S 2C",
       "play_message_5"},
      {"a club in a tractor's answer", "8S 8S 9S 9S 3S 2C", "5S 5S 6S 6S", "8S 8S 9S 2C",
       "play_message_5"},
      {"a club in a pair answer to a tractor", "8S 8S 10S 3S 2C", "5S 5S 6S 6S", "8S 8S 3S 2C",
       "play_message_5"},
      {"a plain card on a trump single", "7S 3C", "2H", "3C", "play_message_5"},
      {"a club in a throw answer the hand could shape", "QS QS JS 2C", "AS KS KS", "QS JS 2C",
       "play_message_5"},
      {"a club in a throw answer without the hand's tractor", "QS QS JS JS 9S 2C", "AS AS KS KS 3S",
       "QS QS 9S 2C JS", "play_message_5"},
      // Other refusals keep their messages.
      {"the pattern missed within the led suit", "8S 8S 9S 2C", "5S 5S", "8S 9S", "play_message_4"},
      {"the tractor missed within the led suit", "8S 8S 9S 9S 3S 2C", "5S 5S 6S 6S", "8S 8S 9S 3S",
       "play_message_4"},
      {"the count before the suit", "8S 8S 9S 2C", "5S 5S", "2C", "play_message_3"},
      {"short of the led suit, a club for a spade", "8S 2C 3C", "5S 5S", "2C 3C", "play_message_5"},
      {"void in the led suit", "2C 3C", "AS", "2C", "accept"},
  };
  for (const Case& c : cases) expect_verdict(c);
}

// The refusal a throw follow earns, step by step as the play check's rule reads, listing the
// follow match's combinations (too slow for a real hand, fine for small ones).
std::string_view throw_follow_message_by_the_rule(const Cards& selected, const Cards& hand,
                                                  const Cards& lead) {
  using namespace rulewright;
  const auto among = [](const Cards& xs, const Cards& ys) {
    return std::all_of(xs.begin(), xs.end(), [&ys](const rulewright::Card& c) {
      return std::find(ys.begin(), ys.end(), c) != ys.end();
    });
  };
  const std::size_t required = lead.size();
  if (selected.size() != required) return "play_message_3";
  const std::string_view suit = get_card_suit(lead.front(), "♥", "7");
  const Cards same = get_cards_of_suit(hand, suit, "♥", "7");
  // A pattern refusal of a selection with a card of another suit, from a hand that holds enough
  // of the led suit, names the suit.
  const auto pattern_or_suit = [&]() -> std::string_view {
    const bool off_suit = std::any_of(selected.begin(), selected.end(), [&](const Card& c) {
      return get_card_suit(c, "♥", "7") != suit;
    });
    return off_suit && same.size() >= required ? "play_message_5" : "play_message_4";
  };
  if (!same.empty()) {
    if (same.size() <= required) {
      if (!among(same, selected)) return "play_message_5";
    } else {
      if (!among(selected, same)) return "play_message_5";
      const PairsTractors led = get_pairs_tractors(lead, "♥", "7");
      const PairsTractors response = get_pairs_tractors(same, "♥", "7");
      if (!led.tractors.empty())
        for (const Cards& piece : find_tractor_follow_response(led.tractors, response.tractors))
          if (!among(piece, selected)) return pattern_or_suit();
      if (response.pairs.size() <= led.pairs.size()) {
        if (!among(response.pairs, selected)) return pattern_or_suit();
      } else if (get_pairs(selected, "♥", "7").size() < led.pairs.size()) {
        return pattern_or_suit();
      }
    }
  }
  const FollowMatch m = find_matching_pattern(hand, lead, "♥", "7");
  if (m.matched_suit == MatchedSuit::enough) {
    if (m.matched_pattern != 0 &&
        !is_exact_pattern_match(detect_pattern(lead, "♥", "7"), lead, selected, "♥", "7"))
      return pattern_or_suit();
    if (!among(selected, m.candidate)) return "play_message_5";
  } else if (m.matched_suit == MatchedSuit::shorter) {
    const Cards must(m.candidate.end() - m.matched_pattern, m.candidate.end());
    if (!among(must, selected) && !among(selected, m.candidate)) return "play_message_5";
  }
  return {};
}

// Calls `each` with every sub-multiset of `pool` (counts per card kind) of `size` cards.
void for_each_choice(const std::vector<std::pair<rulewright::Card, int>>& pool, std::size_t size,
                     const std::function<void(const Cards&)>& each) {
  Cards chosen;
  std::function<void(std::size_t)> go = [&](std::size_t kind) {
    if (chosen.size() == size) return each(chosen);
    if (kind == pool.size()) return;
    for (int n = 0; n <= pool[kind].second && chosen.size() + n <= size; ++n) {
      chosen.insert(chosen.end(), n, pool[kind].first);
      go(kind + 1);
      chosen.resize(chosen.size() - n);
    }
  };
  go(0);
}

TEST(PlayCheckTest, EveryThrowFollowTheRuleRefusesGetsTheRulesMessage) {
  const Cards kinds = cards("JS 10S 9S 3S 2C 5D");
  const char* leads[] = {"AS KS", "AS KS KS", "AS KS KS QS QS"};
  int refusals = 0;
  for (const char* lead_text : leads) {
    const Cards lead = cards(lead_text);
    const rulewright::Trick trick = {{1, lead}};
    for (std::size_t size = lead.size(); size <= lead.size() + 3; ++size) {
      std::vector<std::pair<rulewright::Card, int>> pool;
      for (const rulewright::Card& k : kinds) pool.emplace_back(k, 2);
      for_each_choice(pool, size, [&](const Cards& hand) {
        std::vector<std::pair<rulewright::Card, int>> held;
        for (const rulewright::Card& k : kinds) {
          const auto n = std::count(hand.begin(), hand.end(), k);
          if (n > 0) held.emplace_back(k, static_cast<int>(n));
        }
        for_each_choice(held, lead.size(), [&](const Cards& selected) {
          const std::string_view expected = throw_follow_message_by_the_rule(selected, hand, lead);
          if (expected.empty()) return;
          ++refusals;
          const auto v = check_play(selected, trick, hand, {}, 0, "♥", "7");
          ASSERT_FALSE(v.accepted)
              << lead_text << " / " << notation(hand) << " / " << notation(selected);
          ASSERT_EQ(v.message, expected)
              << lead_text << " / " << notation(hand) << " / " << notation(selected);
        });
      });
    }
  }
  EXPECT_GT(refusals, 1000);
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
