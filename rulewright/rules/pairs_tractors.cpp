#include <rulewright/rules/pairs_tractors.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pattern_shape.h>

#include <algorithm>
#include <array>

namespace rulewright {

namespace detail {

void chain_tractors(const int* values, const std::uint8_t* suits, std::size_t n,
                    std::vector<Run>& runs) {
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

}  // namespace detail

namespace {

// Distinct cards in order of first occurrence with their counts.
struct Counted {
  std::array<std::uint8_t, DISTINCT_CARDS> count{};
  Cards distinct;
};

Counted count_cards(const Cards& cards) {
  Counted c;
  for (Card card : cards) {
    if (c.count[card.ordinal()]++ == 0) c.distinct.push_back(card);
  }
  return c;
}

// A card occurs in `pairs`. The caller keeps `pairs` short, so a scan is enough.
bool contains(const Cards& list, Card card) {
  return std::find(list.begin(), list.end(), card) != list.end();
}

}  // namespace

bool is_flush_pattern(std::string_view pattern) { return pattern.starts_with("flush"); }

Cards get_pairs(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const Counted counted = count_cards(cards);
  Cards pairs;
  for (Card c : counted.distinct) {
    if (counted.count[c.ordinal()] > 1) pairs.push_back(c);
  }
  if (pairs.size() >= 2) pairs = sort_cards(pairs, trump_suit, trump_rank);
  return pairs;
}

Cards get_pairs_duplicated(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  // Sorting the doubled list stably keeps each pair's two copies side by side, so doubling the
  // sorted pair list gives the same result.
  const Cards pairs = get_pairs(cards, trump_suit, trump_rank);
  Cards out;
  out.reserve(pairs.size() * 2);
  for (Card c : pairs) {
    out.push_back(c);
    out.push_back(c);
  }
  return out;
}

PairsTractors get_pairs_tractors(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  PairsTractors result;
  result.pairs = get_pairs(cards, trump_suit, trump_rank);
  const std::size_t n = result.pairs.size();
  std::vector<int> values(n);
  std::vector<std::uint8_t> suits(n);
  for (std::size_t i = 0; i < n; ++i) {
    values[i] = card_value(result.pairs[i], trump_suit, trump_rank);
    suits[i] = effective_suit_code(result.pairs[i], trump_suit, trump_rank);
  }
  std::vector<detail::Run> runs;
  detail::chain_tractors(values.data(), suits.data(), n, runs);
  for (const auto& run : runs) {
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
  const PairsTractors pt = get_pairs_tractors(cards, trump_suit, trump_rank);
  bool has_singles = false;
  for (Card c : cards) {
    if (!contains(pt.pairs, c)) {
      has_singles = true;
      break;
    }
  }
  std::size_t entries = 0;
  for (const auto& t : pt.tractors) entries += t.size();
  return detail::flush_shape_name(has_singles, pt.pairs.size(), pt.tractors.size(), entries);
}

}  // namespace rulewright
