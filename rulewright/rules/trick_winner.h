// Who takes a trick: only follows that match the lead's pattern compete, and an equal strength
// never displaces an earlier play.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pattern_shape.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rulewright {

// The facts of a trick in progress that each decision and the winner read, worked out once a
// trick and updated one play at a time: the lead's pattern and the winning play so far.
class TrickState {
 public:
  TrickState(TrumpSuit trump_suit, TrumpRank trump_rank)
      : trump_suit_(trump_suit),
        trump_rank_(trump_rank),
        facts_(&detail::facts_under(trump_suit, trump_rank)) {}

  // Forgets every play: the next play is a lead.
  void clear();
  // The next play of the trick. `cards` must stay alive and unchanged while the trick lasts
  // (the lead is read again by every later play). The first play is the lead: it throws
  // RulesError when it holds no card. A later play without cards never wins.
  void add(int player, const Cards& cards) {
    if (plays_ != 0 && cards.size() == 1 && lead_cards_->size() == 1) {
      // One card against a single lead (the common trick): it counts in the led suit or in
      // trumps, by its own strength.
      ++plays_;
      const detail::CardFacts& f = (*facts_)[detail::card_slot(cards.front())];
      if (f.suit != lead_suit_ && f.suit != EFFECTIVE_TRUMP) return;
      if (f.value == 0) detail::throw_unknown_trump_rank();
      if (f.value > best_value_) {
        best_value_ = f.value;
        winner_ = player;
      }
      return;
    }
    add_play(player, cards);
  }

  std::size_t plays() const { return plays_; }
  // The lead's pattern name (detect_pattern of the lead); only after the lead.
  std::string_view lead_pattern() const { return lead_.pattern; }
  // The lead's pattern with its pair count and tractor lengths; only after the lead.
  const detail::LeadShape& lead_shape() const { return lead_; }
  // The player of the winning play so far (an equal strength never displaces an earlier play).
  int winner() const { return winner_; }

 private:
  // add for every other play.
  void add_play(int player, const Cards& cards);

  TrumpSuit trump_suit_;
  TrumpRank trump_rank_;
  const detail::TrumpFacts* facts_;  // the card facts of this trump, looked up once
  std::size_t plays_ = 0;
  const Cards* lead_cards_ = nullptr;
  detail::LeadShape lead_;
  std::uint8_t lead_suit_ = 0;  // the lead's effective suit code
  int winner_ = 0;
  int best_value_ = 0;
};

// The player number of the winning play. Throws RulesError for an empty trick or an empty lead.
int get_winner(const Trick& trick, TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright
