/*
 * Checks the winner of whole tricks through get_winner and of a trick in progress through
 * TrickState. Both follow the same rules, so the last test plays a trick into the state and
 * compares its answer with get_winner. The trump suit is ♥ and the trump rank 7 throughout.
 */
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/trick_winner.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;

// Numbers the players from 0 in play order, so in these tricks a winner is also an index into the
// plays; an empty string becomes a play without cards.
Trick trick_of(const std::vector<const char*>& plays) {
  Trick trick;
  int player = 0;
  for (const char* p : plays) trick.emplace_back(player++, cards(p));
  return trick;
}

TEST(GetWinner, OnlyMatchingFollowsCompeteAndTiesKeepTheEarlierPlay) {
  struct Case {
    const char* name;
    std::vector<const char*> plays;  // players 0, 1, 2, 3 in play order
    int winner;
  };
  // Strength is measured by what the lead's pattern asks for. In "AS QS QS" against "3S 3S KS" the
  // pair of queens meets the pair of threes, and neither the ace nor the king counts.
  const std::vector<Case> table = {
      {"the lead alone", {"9S"}, 0},
      {"the first ten keeps it against the second", {"9S", "9S", "10S", "10S"}, 2},
      {"a trump beats a plain lead", {"AS", "2H"}, 1},
      {"another plain suit never wins", {"AS", "AC"}, 0},
      {"the strongest matching trump", {"AS", "2H", "BJ", "7C"}, 2},
      {"a trump-rank card beats the trump suit's ace", {"AS", "AH", "7S"}, 2},
      {"the trump suit's trump-rank card beats another suit's", {"3H", "7S", "7H", "7C"}, 2},
      {"a plain card never beats a trump lead", {"2H", "AS", "AC"}, 0},
      {"the big joker beats the small one", {"7H", "BJ", "RJ", "BJ"}, 2},
      {"two cards never answer a single", {"AS", "2H 2H"}, 0},
      {"a pair is not beaten by two different trumps", {"3S 3S", "BJ RJ"}, 0},
      {"a trump pair beats a plain pair", {"AS AS", "2H 2H", "KS KS"}, 1},
      {"an empty play is skipped", {"AS", "", "2H"}, 2},
      {"mixed follows never win", {"AS AS", "AH KS"}, 0},
      {"tractor and pair: only tractors compare", {"QS QS JS JS 3S 3S", "KS KS AS AS 2S 2S"}, 1},
      {"singles and pairs: only pairs compare", {"AS QS QS", "3S 3S KS"}, 0},
      {"singles and pairs: a higher pair wins", {"QS 3S 3S", "2S KS KS"}, 1},
      {"a singles throw: the highest card", {"KS QS", "AS 2S"}, 1},
      {"a trump throw answers a plain throw", {"KS QS", "3H 2H", "AS 2S"}, 1},
  };
  for (const auto& c : table) {
    EXPECT_EQ(get_winner(trick_of(c.plays), "♥", "7"), c.winner) << c.name;
  }
}

TEST(GetWinner, KeepsThePlayerNumbersItIsGiven) {
  // The lead comes from player 3 and the ace from player 0, so a result taken from the play's
  // position would be 1 instead of 0.
  const Trick trick = {{3, cards("9S")}, {0, cards("AS")}, {1, cards("2S")}};
  EXPECT_EQ(get_winner(trick, "♥", "7"), 0);
}

TEST(GetWinner, RefusesATrickWithoutALead) {
  EXPECT_THROW(get_winner({}, "♥", "7"), RulesError);
  // A lead without cards is refused even when a later play has some, whereas an empty follow is
  // merely skipped.
  EXPECT_THROW(get_winner({{0, {}}, {1, cards("AS")}}, "♥", "7"), RulesError);
}

// The state a round keeps over its tricks: the winner after each play, and a cleared state
// starting the next trick with its own lead.
TEST(TrickState, FollowsTheWinnerPlayByPlayAndStartsAgainWhenCleared) {
  TrickState state("♥", "7");
  const Trick first = trick_of({"9S 9S", "2H 2H", "AS AS", "3H 3H"});
  // The pair of twos trumps the nines, the aces match the lead but are weaker than any trump, and
  // the higher trump pair of player 3 takes over at the end.
  const std::vector<int> winners = {0, 1, 1, 3};
  for (std::size_t i = 0; i < first.size(); ++i) {
    state.add(first[i].first, first[i].second);
    EXPECT_EQ(state.winner(), winners[i]) << "after play " << i;
    // Each play counts, including the aces that leave the winner unchanged.
    EXPECT_EQ(state.plays(), i + 1);
  }
  EXPECT_EQ(state.lead_pattern(), detect_pattern(first[0].second, "♥", "7"));
  state.clear();
  const Trick second = trick_of({"KS QS", "AS 2S"});
  for (const auto& [player, played] : second) state.add(player, played);
  EXPECT_EQ(state.lead_pattern(), PATTERN_FLUSH_SINGLES_ONLY);
  EXPECT_EQ(state.winner(), get_winner(second, "♥", "7"));
  state.clear();
  // After clear() the next play is a lead again, so an empty one throws.
  EXPECT_THROW(state.add(0, {}), RulesError);
}

}  // namespace
}  // namespace rulewright
