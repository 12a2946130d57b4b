// The list operations the computer player states its choices in: strongest-first ordering,
// the last k of a list, "the cards of X not in Y" (by value), and the multiset checks that keep
// every play within the hand. They read any list of cards and build their results as CardList,
// so the temporaries of a decision cost no heap allocation.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_list.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rulewright::cardlist {

using CardSpan = std::span<const Card>;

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
  // The card facts of this trump, looked up once for the many cards a decision judges.
  const detail::TrumpFacts* facts = &detail::facts_under(trump_suit, trump_rank);

  // card_value and is_trump under this trump.
  int value(Card card) const {
    const int v = (*facts)[detail::card_slot(card)].value;
    if (v == 0) detail::throw_unknown_trump_rank();
    return v;
  }
  bool trump(Card card) const { return (*facts)[detail::card_slot(card)].suit == EFFECTIVE_TRUMP; }
  bool trump_rank_card(Card card) const { return card.rank_index() == trump_rank.code(); }
  // A joker or a card of the trump rank.
  bool high_value(Card card) const { return card.is_joker() || trump_rank_card(card); }
};

// "K" or "10" (POINT_CARDS). Predicates as objects, so a filter handed one inlines it.
inline constexpr auto is_point_card = [](Card card) {
  return card.rank_index() == RANK_K || card.rank_index() == RANK_10;
};
// "5", "10" or "K": every card that carries points.
inline constexpr auto carries_points = [](Card card) {
  return is_point_card(card) || card.rank_index() == RANK_5;
};

// The order a follow takes its last cards from when it fills up: feeding a partner, every card
// that carries points goes to the end (taken first); otherwise kings and tens go to the front
// (taken last). The other cards keep their order.
CardList points_taken_order(CardSpan cards, bool feed);
// last_k(points_taken_order(cards, feed), k), without building the whole order.
CardList last_k_in_points_taken_order(CardSpan cards, bool feed, std::size_t k);

// Stable sorts by card strength (equal strengths keep their order).
void sort_strongest_first(Cards& cards, const Judge& judge);
void sort_strongest_first(CardList& cards, const Judge& judge);
CardList strongest_first(CardSpan cards, const Judge& judge);
CardList weakest_first(CardSpan cards, const Judge& judge);

// The last (first) k entries in list order; the whole list when it is shorter.
CardList last_k(CardSpan cards, std::size_t k);
// last_k in place: `cards` keeps only its last k entries.
void keep_last_k(Cards& cards, std::size_t k);
void keep_last_k(CardList& cards, std::size_t k);
CardList first_k(CardSpan cards, std::size_t k);

bool contains(CardSpan cards, Card card);
// Whether some card occurs more than once.
bool holds_two_equal(CardSpan cards);
// The entries of `list` not equal to any entry of `removed`, in order: every copy goes.
CardList not_in(CardSpan list, CardSpan removed);
// `front` followed by `back`.
CardList concat(CardSpan front, CardSpan back);
// Pair cards p, q become p, q, p, q.
CardList doubled(CardSpan pair_cards);

template <class Pred>
CardList filter(CardSpan cards, Pred pred) {
  CardList out;
  out.append_if(cards, pred);
  return out;
}
// The cards `pred` refuses, in order: not_in(cards, filter(cards, pred)) without the look-up,
// as a predicate of the card alone accepts every copy of a card or none.
template <class Pred>
CardList reject(CardSpan cards, Pred pred) {
  CardList out;
  out.append_if(cards, [&pred](Card c) { return !pred(c); });
  return out;
}

// `out` takes the cards of `list` (which is not a part of `out`), keeping its storage.
inline void set_cards(Cards& out, CardSpan list) { refill(out, list); }

// Multisets of cards, counted by Card::ordinal.
using CardCounts = std::array<int, DISTINCT_CARDS>;
CardCounts count_cards(CardSpan cards);
// True when `hand` holds every card of `cards` as often as `cards` names it.
bool supplies(CardSpan hand, CardSpan cards);
// `hand` less `taken`, card for card, in hand order.
CardList minus(CardSpan hand, CardSpan taken);
// Up to k entries taken from the end of `list`, skipping copies `hand` cannot supply; the
// result keeps list order. Equals last_k when the hand supplies the last k.
CardList last_k_supplied(CardSpan list, std::size_t k, CardSpan hand);

}  // namespace rulewright::cardlist
