// The bottom: taking it into the hand, and choosing the eight cards a computer-played taker
// buries.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rulewright {

// (the hand followed by the bottom, sorted by card_sort_key; a new empty list).
std::pair<Cards, Cards> pickup_bottom(const Cards& current_hand, const Cards& bottom_cards,
                                      TrumpSuit trump_suit = NO_TRUMP_SUIT,
                                      TrumpRank trump_rank = TrumpRank());

// (saved_hand sorted by card_sort_key, discarded in the order chosen). The first ten cards of
// `hand` are never buried by the ordinary burial. With is_baguo the called suit goes first;
// throws RulesError "called_suit must be provided when is_baguo is True" without called_suit.
std::pair<Cards, Cards> discard_bottom(const Cards& hand, TrumpSuit trump_suit = NO_TRUMP_SUIT,
                                       TrumpRank trump_rank = TrumpRank(), bool is_baguo = false,
                                       std::optional<std::string_view> called_suit = std::nullopt);

// The burial score of each card of `bottom_candidates` (strength plus the tractor, pair, A/K or
// 5/10 bonus), in their order; lower is buried first.
std::vector<int> discard_scores(const Cards& bottom_candidates, TrumpSuit trump_suit,
                                TrumpRank trump_rank);

}  // namespace rulewright
