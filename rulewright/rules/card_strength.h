// Card strength, effective suit, points and the display order of a hand under a trump: the
// judgements every other rule states its comparisons, sorts and thresholds on.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rulewright {

namespace detail {
[[noreturn]] void throw_unknown_trump_rank();

// Position on the run that leaves the trump rank out: below it one higher than the index.
inline int run_value(std::uint8_t rank, TrumpRank trump_rank) {
  if (!trump_rank.is_known()) throw_unknown_trump_rank();
  return rank < trump_rank.code() ? rank + 1 : rank;
}
}  // namespace detail

// Integer strength under the trump: plain cards 1..12, trumps 101..116 (13..15 when the trump
// was declared with a joker). Throws RulesError for a plain card when trump_rank is unknown.
inline int card_value(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const std::uint8_t rank = card.rank_index();
  if (trump_suit.is_joker_declared()) {
    if (rank == RANK_RJ) return 15;
    if (rank == RANK_BJ) return 14;
    if (rank == trump_rank.code()) return 13;
    return detail::run_value(rank, trump_rank);
  }
  if (rank == RANK_RJ) return 116;
  if (rank == RANK_BJ) return 115;
  if (rank == trump_rank.code()) return card.suit_index() == trump_suit.code() ? 114 : 113;
  if (card.suit_index() == trump_suit.code()) return 100 + detail::run_value(rank, trump_rank);
  return detail::run_value(rank, trump_rank);
}

// 5 for a "5", 10 for a "10" or a "K", else 0.
int point_value(Card card);

// A joker, a card of the trump rank, or a card of the trump suit.
inline bool is_trump(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return card.is_joker() || card.rank_index() == trump_rank.code() ||
         card.suit_index() == trump_suit.code();
}

// "TRUMP" for a trump, else the card's suit text.
std::string_view get_card_suit(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// Effective suit as a code: 0..3 for a plain suit (SUITS order), EFFECTIVE_TRUMP for trumps.
inline constexpr std::uint8_t EFFECTIVE_TRUMP = 4;
inline std::uint8_t effective_suit_code(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return is_trump(card, trump_suit, trump_rank) ? EFFECTIVE_TRUMP : card.suit_index();
}

// The cards of one effective suit (a suit, "TRUMP", or the trump suit itself), strongest first,
// equal strengths in input order. Throws RulesError for any other suit text.
Cards get_cards_of_suit(std::span<const Card> cards, std::string_view suit, TrumpSuit trump_suit,
                        TrumpRank trump_rank);

// (trump flag, suit order, negated strength): an ascending sort puts a hand in display order.
using SortKey = std::array<int, 3>;
SortKey card_sort_key(Card card, TrumpSuit trump_suit, TrumpRank trump_rank);

// A new list: `cards` stably sorted by card_sort_key under the trump.
Cards sort_cards(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank);

namespace detail {
// Stably sorts `n` cards in place by card_sort_key, without heap allocation for hand-sized
// lists: the shared step of sort_cards and the pair lists.
void sort_by_sort_key(Card* cards, std::size_t n, TrumpSuit trump_suit, TrumpRank trump_rank);
}  // namespace detail

}  // namespace rulewright
