// The list operations the computer player states its choices in: strongest-first ordering,
// the last k of a list, "the cards of X not in Y" (by value), and the multiset checks that keep
// every play within the hand.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace rulewright::cardlist {

// Rank indexes the bot tests by.
inline constexpr std::uint8_t RANK_5 = 3;
inline constexpr std::uint8_t RANK_10 = 8;
inline constexpr std::uint8_t RANK_Q = 10;
inline constexpr std::uint8_t RANK_K = 11;
inline constexpr std::uint8_t RANK_A = 12;

// The trump of one decision: strength and trump test.
struct Judge {
  TrumpSuit trump_suit;
  TrumpRank trump_rank;

  int value(Card card) const { return card_value(card, trump_suit, trump_rank); }
  bool trump(Card card) const { return is_trump(card, trump_suit, trump_rank); }
  bool trump_rank_card(Card card) const { return card.rank_index() == trump_rank.code(); }
  // A joker or a card of the trump rank.
  bool high_value(Card card) const { return card.is_joker() || trump_rank_card(card); }
};

// "K" or "10" (POINT_CARDS).
inline bool is_point_card(Card card) {
  return card.rank_index() == RANK_K || card.rank_index() == RANK_10;
}
// "5", "10" or "K": every card that carries points.
inline bool carries_points(Card card) { return is_point_card(card) || card.rank_index() == RANK_5; }

// The order a follow takes its last cards from when it fills up: feeding a partner, every card
// that carries points goes to the end (taken first); otherwise kings and tens go to the front
// (taken last). The other cards keep their order.
Cards points_taken_order(const Cards& cards, bool feed);

// Stable sorts by card strength (equal strengths keep their order).
void sort_strongest_first(Cards& cards, const Judge& judge);
Cards strongest_first(Cards cards, const Judge& judge);
Cards weakest_first(Cards cards, const Judge& judge);

// The last (first) k entries in list order; the whole list when it is shorter.
Cards last_k(const Cards& cards, std::size_t k);
// last_k in place: `cards` keeps only its last k entries.
void keep_last_k(Cards& cards, std::size_t k);
Cards first_k(const Cards& cards, std::size_t k);

bool contains(const Cards& cards, Card card);
// The entries of `list` not equal to any entry of `removed`, in order: every copy goes.
Cards not_in(const Cards& list, const Cards& removed);
// `front` followed by `back`.
Cards concat(const Cards& front, const Cards& back);
// Pair cards p, q become p, q, p, q.
Cards doubled(const Cards& pair_cards);

template <class Pred>
Cards filter(const Cards& cards, Pred pred) {
  Cards out;
  out.reserve(cards.size());  // one allocation in place of a growth series
  for (Card c : cards) {
    if (pred(c)) out.push_back(c);
  }
  return out;
}

// Multisets of cards, counted by Card::ordinal.
using CardCounts = std::array<int, DISTINCT_CARDS>;
CardCounts count_cards(const Cards& cards);
// True when `hand` holds every card of `cards` as often as `cards` names it.
bool supplies(const Cards& hand, const Cards& cards);
// `hand` less `taken`, card for card, in hand order.
Cards minus(const Cards& hand, const Cards& taken);
// Up to k entries taken from the end of `list`, skipping copies `hand` cannot supply; the
// result keeps list order. Equals last_k when the hand supplies the last k.
Cards last_k_supplied(const Cards& list, std::size_t k, const Cards& hand);

}  // namespace rulewright::cardlist
