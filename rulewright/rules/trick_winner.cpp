#include <rulewright/rules/trick_winner.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/tractor_match.h>

#include <algorithm>

namespace rulewright {

namespace {

int highest(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  int best = 0;
  for (Card c : cards) best = std::max(best, card_value(c, trump_suit, trump_rank));
  return best;
}

// The strength of a play, always measured by the lead's pattern name.
int play_strength(std::string_view lead_pattern, const Cards& cards, TrumpSuit trump_suit,
                  TrumpRank trump_rank) {
  if (is_flush_pattern(lead_pattern)) {
    if (lead_pattern.find("tractor") != std::string_view::npos) {
      int best = 0;
      for (const auto& t : get_pairs_tractors(cards, trump_suit, trump_rank).tractors) {
        best = std::max(best, highest(t, trump_suit, trump_rank));
      }
      return best;
    }
    if (lead_pattern.find("pairs") != std::string_view::npos) {
      return highest(get_pairs(cards, trump_suit, trump_rank), trump_suit, trump_rank);
    }
  }
  return highest(cards, trump_suit, trump_rank);
}

}  // namespace

int get_winner(const Trick& trick, TrumpSuit trump_suit, TrumpRank trump_rank) {
  if (trick.empty() || trick.front().second.empty()) {
    throw RulesError("get_winner: the trick has no lead");
  }
  const auto& [lead_player, lead_cards] = trick.front();
  const std::string_view lead_pattern = detect_pattern(lead_cards, trump_suit, trump_rank);
  int best_player = lead_player;
  int best_value = play_strength(lead_pattern, lead_cards, trump_suit, trump_rank);
  for (std::size_t i = 1; i < trick.size(); ++i) {
    const auto& [player, cards] = trick[i];
    if (cards.empty()) continue;
    if (!is_exact_pattern_match(lead_pattern, lead_cards, cards, trump_suit, trump_rank)) continue;
    const int value = play_strength(lead_pattern, cards, trump_suit, trump_rank);
    if (value > best_value) {
      best_value = value;
      best_player = player;
    }
  }
  return best_player;
}

}  // namespace rulewright
