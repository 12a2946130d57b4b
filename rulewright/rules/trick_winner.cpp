/*
 * Keeps the best play of a trick while plays arrive. The lead fixes the suit, pattern and strength
 * to beat; a later play must match that shape before its strength is compared. get_winner simply
 * feeds a whole trick through the same state.
 */
#include <rulewright/rules/trick_winner.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/pattern_shape.h>
#include <rulewright/rules/tractor_match.h>

#include <algorithm>

namespace rulewright {

namespace {

int highest(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  int best = 0;
  for (Card c : cards) best = std::max(best, card_value(c, trump_suit, trump_rank));
  return best;
}

// The strength of a play, always measured by the lead's pattern name: against a throw that
// holds tractors (pairs), its strongest tractor (pair) card, read off the pair list.
int play_strength(std::string_view lead_pattern, const Cards& cards, TrumpSuit trump_suit,
                  TrumpRank trump_rank) {
  if (is_flush_pattern(lead_pattern)) {
    // Tractors are tested before pairs because a throw can hold both, and then only the tractors
    // count.
    const bool tractors = lead_pattern.find("tractor") != std::string_view::npos;
    if (tractors || lead_pattern.find("pairs") != std::string_view::npos) {
      detail::PairList list;
      detail::pair_list(cards, trump_suit, trump_rank, tractors, list);
      int best = 0;
      if (!tractors) {
        for (Card c : list.pairs) best = std::max(best, card_value(c, trump_suit, trump_rank));
        return best;
      }
      // Each run is a range of positions in list.values, so pairs outside a tractor are passed
      // over.
      for (const detail::Run& run : list.runs) {
        for (std::size_t i = run.start; i < std::size_t{run.start} + run.length; ++i) {
          best = std::max(best, list.values[i]);
        }
      }
      return best;
    }
  }
  return highest(cards, trump_suit, trump_rank);
}

}  // namespace

// The trump and its card facts stay. lead_suit_ needs no reset, since the next lead overwrites it
// before it is read.
void TrickState::clear() {
  plays_ = 0;
  lead_cards_ = nullptr;
  lead_ = {};
  winner_ = 0;
  best_value_ = 0;
}

void TrickState::add_play(int player, const Cards& cards) {
  if (plays_ == 0) {
    if (cards.empty()) throw RulesError("get_winner: the trick has no lead");
    // Only the address is kept, so the caller's cards must outlive the trick.
    lead_cards_ = &cards;
    lead_suit_ = effective_suit_code(cards.front(), trump_suit_, trump_rank_);
    winner_ = player;
    plays_ = 1;
    if (cards.size() == 1) {
      lead_.pattern = PATTERN_SINGLE;
      best_value_ = card_value(cards.front(), trump_suit_, trump_rank_);
      return;
    }
    lead_ = detail::lead_shape(cards, trump_suit_, trump_rank_);
    best_value_ = play_strength(lead_.pattern, cards, trump_suit_, trump_rank_);
    return;
  }
  // Counted before any return, so plays() includes empty and non-matching follows.
  ++plays_;
  if (cards.empty()) return;
  if (!detail::is_exact_match(lead_, *lead_cards_, cards, trump_suit_, trump_rank_)) return;
  const int value = play_strength(lead_.pattern, cards, trump_suit_, trump_rank_);
  if (value > best_value_) {
    best_value_ = value;
    winner_ = player;
  }
}

int get_winner(const Trick& trick, TrumpSuit trump_suit, TrumpRank trump_rank) {
  // Without this check no play would be added and the state would report player 0 as the winner.
  if (trick.empty()) throw RulesError("get_winner: the trick has no lead");
  TrickState state(trump_suit, trump_rank);
  for (const auto& [player, cards] : trick) state.add(player, cards);
  return state.winner();
}

}  // namespace rulewright
