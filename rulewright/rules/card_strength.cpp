/*
 * Selects and orders cards by the strength and trump membership that the header reads from its
 * precomputed table. Sorting into display order takes one of three routes by length: an insertion
 * sort on packed keys below 16 cards, a counting sort from 16 to 128, and a stable sort on full
 * keys above that. All three must give the same order, so a change to card_sort_key has to be
 * carried into the packed keys here and the sort places in the header.
 */
#include <rulewright/rules/card_strength.h>

#include <rulewright/rules/display_sort.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/small_vector.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace rulewright {

namespace detail {
void throw_unknown_trump_rank() { throw RulesError("trump_rank is not a rank of RANKS"); }
}  // namespace detail

Cards get_cards_of_suit(std::span<const Card> cards, std::string_view suit, TrumpSuit trump_suit,
                        TrumpRank trump_rank) {
  bool want_trumps = suit == TRUMP;
  // No suit index equals -1, so a request for neither trumps nor a plain suit ends in an empty
  // list.
  int plain = -1;
  if (!want_trumps) {
    const TrumpSuit as_suit(suit);  // throws for a text that names no suit
    if (as_suit == trump_suit) {
      want_trumps = true;
    } else if (!as_suit.is_joker_declared()) {
      plain = as_suit.code();
    }
  }
  Cards kept;
  for (Card c : cards) {
    const bool trump = is_trump(c, trump_suit, trump_rank);
    // A trump is left out of its printed suit: with "7" as trump rank and hearts as trump, ("7",
    // "♣") is kept for "♥" and not for "♣".
    if (want_trumps ? trump : (!trump && c.suit_index() == plain)) kept.push_back(c);
  }
  if (kept.size() >= 2) {
    std::stable_sort(kept.begin(), kept.end(), [&](Card a, Card b) {
      return card_value(a, trump_suit, trump_rank) > card_value(b, trump_suit, trump_rank);
    });
  }
  return kept;
}

SortKey card_sort_key(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const int strength = card_value(card, trump_suit, trump_rank);
  if (is_trump(card, trump_suit, trump_rank)) return {0, -1, -strength};
  // Suit priority ♠ 4, ♥ 3, ♣ 2, ♦ 1, negated.
  return {1, card.suit_index() - 4, -strength};
}

namespace detail {

namespace {

constexpr std::size_t SORT_ON_STACK = COUNTING_SORT_MAX;

// The three-part key packed into one integer of the same order: (trump flag, suit order)
// above, 128 - strength (strengths are 1..116) in the low byte. An insertion sort on it is
// stable and the cheapest for short lists (the pair lists).
void insertion_sort_by_key(Card* cards, std::size_t n, TrumpSuit trump_suit, TrumpRank trump_rank) {
  int keys[SORT_ON_STACK];
  for (std::size_t i = 0; i < n; ++i) {
    // card_sort_key: {0, -1, -strength} for a trump, {1, suit - 4, -strength} otherwise.
    const Card c = cards[i];
    const int strength = card_value(c, trump_suit, trump_rank);
    const int high = is_trump(c, trump_suit, trump_rank) ? 7 : 20 + c.suit_index();
    // The low byte runs from 12 to 127 and so never disturbs the group above it. The big joker at
    // 116 gives 7 * 256 + 12 = 1804; a plain ace of spades at 12 gives 20 * 256 + 116 = 5236 and
    // sorts later.
    keys[i] = high * 256 + (128 - strength);
  }
  for (std::size_t i = 1; i < n; ++i) {
    const int key = keys[i];
    const Card card = cards[i];
    std::size_t j = i;
    // Strictly less: moving past an equal key would swap equal cards and lose the stability.
    while (j > 0 && key < keys[j - 1]) {
      keys[j] = keys[j - 1];
      cards[j] = cards[j - 1];
      --j;
    }
    keys[j] = key;
    cards[j] = card;
  }
}

}  // namespace

// Each route looks up all the strengths before it writes the first card back, so a RulesError
// leaves the cards in their old order.
void sort_by_sort_key(Card* cards, std::size_t n, TrumpSuit trump_suit, TrumpRank trump_rank) {
  if (n < 2) return;
  if (n > SORT_ON_STACK) {
    std::vector<std::pair<SortKey, Card>> keyed;
    keyed.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      keyed.emplace_back(card_sort_key(cards[i], trump_suit, trump_rank), cards[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < n; ++i) cards[i] = keyed[i].second;
    return;
  }
  if (n < 16) {
    insertion_sort_by_key(cards, n, trump_suit, trump_rank);
  } else {
    counting_sort_by_place(cards, n, facts_under(trump_suit, trump_rank),
                           [](Card, const CardFacts&) {});
  }
}

}  // namespace detail

Cards sort_cards(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  Cards out = cards;
  detail::sort_by_sort_key(out.data(), out.size(), trump_suit, trump_rank);
  return out;
}

}  // namespace rulewright
