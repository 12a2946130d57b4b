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

// The effective suit code of every trump (see effective_suit_code).
inline constexpr std::uint8_t EFFECTIVE_TRUMP = 4;

namespace detail {
[[noreturn]] void throw_unknown_trump_rank();

// Position on the run that leaves the trump rank out: below it one higher than the index.
constexpr int run_value(std::uint8_t rank, std::uint8_t trump_rank) {
  return rank < trump_rank ? rank + 1 : rank;
}

// The strength a card has under a trump, or 0 where it has none (a plain card when the trump
// rank is unknown).
constexpr int computed_value(Card card, std::uint8_t trump_suit, std::uint8_t trump_rank) {
  const std::uint8_t rank = card.rank_index();
  const bool rank_known = trump_rank != TrumpRank::UNKNOWN;
  if (trump_suit == 4 || trump_suit == 5) {
    if (rank == RANK_RJ) return 15;
    if (rank == RANK_BJ) return 14;
    if (!rank_known) return 0;
    if (rank == trump_rank) return 13;
    return run_value(rank, trump_rank);
  }
  if (rank == RANK_RJ) return 116;
  if (rank == RANK_BJ) return 115;
  if (!rank_known) return 0;
  if (rank == trump_rank) return card.suit_index() == trump_suit ? 114 : 113;
  if (card.suit_index() == trump_suit) return 100 + run_value(rank, trump_rank);
  return run_value(rank, trump_rank);
}

// What every judgement of one card under one trump reads: its strength (0: it has none) and
// effective suit. Worked out once for every card under every trump, so a judgement in
// a loop over a hand is a table look-up.
struct CardFacts {
  std::uint8_t value = 0;
  std::uint8_t suit = 0;
  // The card's place in the display order's counting sort: 16 places per group (trumps, then
  // the suits in SUITS order), strongest first within a group.
  std::uint8_t sort_place = 0;
  // Pads an entry to four bytes, a size a look-up scales its index by within the address.
  std::uint8_t unused = 0;
};
// A card's place in a table: rank indexes run to 14 and suit indexes to 5.
constexpr std::size_t card_slot(Card card) {
  return std::size_t{card.rank_index()} * 8u + card.suit_index();
}
inline constexpr std::size_t CARD_SLOTS = 15 * 8;
using TrumpFacts = std::array<CardFacts, CARD_SLOTS>;
// Trump suits 0..6 (TrumpSuit::code), trump ranks 0..12 and one for an unknown rank.
inline constexpr std::size_t TRUMP_RANK_SLOTS = 14;
using FactsTable = std::array<std::array<TrumpFacts, TRUMP_RANK_SLOTS>, TrumpSuit::NONE + 1>;

constexpr FactsTable make_facts_table() {
  FactsTable table{};
  for (std::uint8_t s = 0; s <= TrumpSuit::NONE; ++s) {
    for (std::uint8_t r = 0; r < TRUMP_RANK_SLOTS; ++r) {
      const std::uint8_t trump_rank = r == 13 ? TrumpRank::UNKNOWN : r;
      for (std::uint8_t rank = 0; rank <= RANK_RJ; ++rank) {
        for (std::uint8_t suit = 0; suit <= SUIT_RJ; ++suit) {
          const Card c = Card::from_index(rank, suit);
          CardFacts& f = table[s][r][card_slot(c)];
          f.value = static_cast<std::uint8_t>(computed_value(c, s, trump_rank));
          const bool trump = c.is_joker() || rank == trump_rank || suit == s;
          f.suit = trump ? EFFECTIVE_TRUMP : suit;
          // Strengths within one group lie either all in 1..15 (a plain suit, or trumps declared
          // with a joker) or all in 101..116.
          const int group = trump ? 0 : 1 + suit;
          const int rank_place = f.value > 100 ? 116 - f.value : 15 - f.value;
          f.sort_place = static_cast<std::uint8_t>(group * 16 + rank_place);
        }
      }
    }
  }
  return table;
}
inline constexpr FactsTable FACTS_TABLE = make_facts_table();

inline const TrumpFacts& facts_under(TrumpSuit trump_suit, TrumpRank trump_rank) {
  return FACTS_TABLE[trump_suit.code()][trump_rank.is_known() ? trump_rank.code() : 13];
}
}  // namespace detail

// Integer strength under the trump: plain cards 1..12, trumps 101..116 (13..15 when the trump
// was declared with a joker). Throws RulesError for a plain card when trump_rank is unknown.
inline int card_value(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const int value = detail::facts_under(trump_suit, trump_rank)[detail::card_slot(card)].value;
  if (value == 0) detail::throw_unknown_trump_rank();
  return value;
}

// 5 for a "5", 10 for a "10" or a "K", else 0.
constexpr int point_value(Card card) {
  // By rank index, jokers included: "5" 5, "10" and "K" 10. A table, as the sums of a trick or
  // a bottom would otherwise branch on every card.
  constexpr std::array<std::uint8_t, 16> POINTS = {0, 0, 0, 5, 0, 0, 0, 0, 10, 0, 0, 10};
  return POINTS[card.rank_index() & 15u];
}

// A joker, a card of the trump rank, or a card of the trump suit.
inline bool is_trump(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return detail::facts_under(trump_suit, trump_rank)[detail::card_slot(card)].suit ==
         EFFECTIVE_TRUMP;
}

// "TRUMP" for a trump, else the card's suit text.
inline std::string_view get_card_suit(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return is_trump(card, trump_suit, trump_rank) ? TRUMP : card.suit();
}

// Effective suit as a code: 0..3 for a plain suit (SUITS order), EFFECTIVE_TRUMP for trumps.
inline std::uint8_t effective_suit_code(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return detail::facts_under(trump_suit, trump_rank)[detail::card_slot(card)].suit;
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
