#include <rulewright/rules/pairs_tractors.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pattern_shape.h>

#include <algorithm>
#include <array>

namespace rulewright {

namespace detail {

void chain_tractors(const int* values, const std::uint8_t* suits, std::size_t n, Runs& runs) {
  // Entries already in a tractor are skipped; a tractor chains at most three pairs downwards.
  std::size_t used_until = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < used_until) continue;
    if (i + 1 < n && values[i + 1] == values[i] - 1 && suits[i + 1] == suits[i]) {
      std::uint8_t len = 2;
      if (i + 2 < n && suits[i + 2] == suits[i] && values[i + 2] == values[i + 1] - 1) len = 3;
      runs.push_back({static_cast<std::uint8_t>(i), len});
      used_until = i + len;
    }
  }
}

std::string_view flush_shape_name(bool has_singles, std::size_t pair_count,
                                  std::size_t tractor_count, std::size_t tractor_entries) {
  if (has_singles) {
    if (pair_count == 0) return PATTERN_FLUSH_SINGLES_ONLY;
    if (tractor_count == 0) return PATTERN_FLUSH_SINGLES_PAIRS;
    if (tractor_entries == pair_count) return PATTERN_FLUSH_SINGLES_TRACTORS;
    return PATTERN_FLUSH_SINGLES_PAIRS_TRACTORS;
  }
  if (pair_count == 1) return PATTERN_PAIRS;
  if (tractor_count == 0) return PATTERN_FLUSH_PAIRS_ONLY;
  if (tractor_count == 1 && tractor_entries == pair_count) return PATTERN_TRACTOR;
  if (tractor_entries == pair_count) return PATTERN_FLUSH_TRACTORS_ONLY;
  return PATTERN_FLUSH_PAIRS_TRACTORS;
}

void pair_list(std::span<const Card> cards, TrumpSuit trump_suit, TrumpRank trump_rank,
               bool with_tractors, PairList& out) {
  // Pairs in order of the first occurrence of their card; copies counted by table place.
  std::array<std::uint8_t, detail::CARD_SLOTS> count{};
  for (Card c : cards) ++count[detail::card_slot(c)];
  for (Card c : cards) {
    std::uint8_t& n = count[detail::card_slot(c)];
    if (n == 1) {
      out.has_singles = true;
    } else if (n > 1) {
      out.pairs.push_back(c);
      n = 0;  // listed; later copies are skipped
    }
  }
  const std::size_t n = out.pairs.size();
  if (n < 2 && !with_tractors) return;
  // The pair list in card_sort_key order, ties in order of first occurrence. The cards of a
  // hand in display order list their pairs in that order already (ascending sort places, all
  // with a strength): the stable sort would leave them as they are.
  const TrumpFacts& facts = facts_under(trump_suit, trump_rank);
  bool in_order = true;
  for (std::size_t i = 0; i < n && in_order; ++i) {
    const CardFacts& f = facts[card_slot(out.pairs[i])];
    in_order =
        f.value != 0 && (i == 0 || facts[card_slot(out.pairs[i - 1])].sort_place <= f.sort_place);
  }
  if (!in_order) detail::sort_by_sort_key(out.pairs.data(), n, trump_suit, trump_rank);
  if (!with_tractors) return;
  for (Card c : out.pairs) {
    out.values.push_back(card_value(c, trump_suit, trump_rank));
    out.suits.push_back(effective_suit_code(c, trump_suit, trump_rank));
  }
  chain_tractors(out.values.data(), out.suits.data(), n, out.runs);
}

CardList pairs_duplicated(std::span<const Card> cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  // Sorting the doubled list stably keeps each pair's two copies side by side, so doubling the
  // sorted pair list gives the same result.
  PairList list;
  pair_list(cards, trump_suit, trump_rank, false, list);
  CardList out;
  for (Card c : list.pairs) {
    out.push_back(c);
    out.push_back(c);
  }
  return out;
}

}  // namespace detail

Cards get_pairs(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  detail::PairList list;
  detail::pair_list(cards, trump_suit, trump_rank, false, list);
  return Cards(list.pairs.begin(), list.pairs.end());
}

Cards get_pairs_duplicated(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return detail::pairs_duplicated(cards, trump_suit, trump_rank).to_cards();
}

PairsTractors get_pairs_tractors(std::span<const Card> cards, TrumpSuit trump_suit,
                                 TrumpRank trump_rank) {
  detail::PairList list;
  detail::pair_list(cards, trump_suit, trump_rank, true, list);
  PairsTractors result;
  result.pairs.assign(list.pairs.begin(), list.pairs.end());
  result.tractors.reserve(list.runs.size());
  for (const auto& run : list.runs) {
    result.tractors.emplace_back(result.pairs.begin() + run.start,
                                 result.pairs.begin() + run.start + run.length);
  }
  return result;
}

std::string_view detect_pattern(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  if (cards.empty()) return PATTERN_INVALID;
  if (cards.size() == 1) return PATTERN_SINGLE;
  const std::uint8_t suit = effective_suit_code(cards.front(), trump_suit, trump_rank);
  for (Card c : cards) {
    if (effective_suit_code(c, trump_suit, trump_rank) != suit) return PATTERN_JUNK;
  }
  // Two cards of one suit: a pair (whose strength is read, as the tractor walk reads it, so an
  // unknown trump rank fails the same way), or two singles.
  if (cards.size() == 2) {
    if (cards[0] != cards[1]) return PATTERN_FLUSH_SINGLES_ONLY;
    static_cast<void>(card_value(cards[0], trump_suit, trump_rank));
    return PATTERN_PAIRS;
  }
  detail::PairList list;
  detail::pair_list(cards, trump_suit, trump_rank, true, list);
  return detail::flush_shape_name(list.has_singles, list.pairs.size(), list.runs.size(),
                                  list.tractor_entries());
}

}  // namespace rulewright
