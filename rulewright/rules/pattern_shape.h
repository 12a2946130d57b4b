// Internal to the rules: the steps shared by pattern naming, the exact match and the follow
// search, on plain arrays so the searches can judge many selections without building lists.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_list.h>
#include <rulewright/rules/small_vector.h>
#include <rulewright/rules/trump.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rulewright::detail {

// The tractor walk over a pair list given as strengths and effective suits in pair-list order:
// for each tractor found, its first index and its length (2 or 3), appended to `runs`.
struct Run {
  std::uint8_t start;
  std::uint8_t length;
};
using Runs = SmallVector<Run, DISTINCT_CARDS>;
void chain_tractors(const int* values, const std::uint8_t* suits, std::size_t n, Runs& runs);

// Tractor lengths (2 or 3 each), at most one per two pairs.
using Lengths = SmallVector<int, DISTINCT_CARDS>;

// A pair list with the strengths and effective suits of its entries and its tractors, built
// without heap allocation: what get_pairs / get_pairs_tractors return, for the rules' own use.
struct PairList {
  SmallVector<Card, DISTINCT_CARDS> pairs;  // one card per pair, hand sort order
  SmallVector<int, DISTINCT_CARDS> values;
  SmallVector<std::uint8_t, DISTINCT_CARDS> suits;
  Runs runs;
  // Whether some card occurs only once.
  bool has_singles = false;

  std::size_t tractor_entries() const {
    std::size_t n = 0;
    for (const Run& r : runs) n += r.length;
    return n;
  }
  Lengths tractor_lengths() const {
    Lengths l;
    for (const Run& r : runs) l.push_back(r.length);
    return l;
  }
};
// With `with_tractors` false only `pairs` and `has_singles` are filled (and strengths are read
// only to sort two or more pairs, as get_pairs reads them).
void pair_list(std::span<const Card> cards, TrumpSuit trump_suit, TrumpRank trump_rank,
               bool with_tractors, PairList& out);
// get_pairs_duplicated as a CardList.
CardList pairs_duplicated(std::span<const Card> cards, TrumpSuit trump_suit, TrumpRank trump_rank);

// The pattern name of a play of `card_count` cards (>= 2) of one effective suit.
std::string_view flush_shape_name(bool has_singles, std::size_t pair_count,
                                  std::size_t tractor_count, std::size_t tractor_entries);

// Whether tractors of `have` lengths can answer tractors of `want` lengths, each piece cut from
// one tractor with the rest of a cut tractor kept as one (the non-emptiness of
// find_tractor_follow_response, which depends on the lengths alone).
bool tractor_lengths_answer(std::span<const int> want, std::span<const int> have);

// What the exact match reads of the lead, computed once.
struct LeadShape {
  std::string_view pattern;
  std::size_t pair_count = 0;
  Lengths tractor_lengths;
};

// The exact match once size and suit are settled: whether a response of the right size in an
// allowed suit, named `response_pattern`, with its pair count and tractor lengths, has the lead's
// shape.
bool shape_matches(const LeadShape& lead, std::string_view response_pattern,
                   std::size_t response_pairs, std::span<const int> response_tractor_lengths);

// The lead's shape from its cards.
LeadShape lead_shape(const Cards& lead_cards, TrumpSuit trump_suit, TrumpRank trump_rank);

// is_exact_pattern_match with the lead's shape worked out already (`lead` is
// lead_shape(lead_cards)).
bool is_exact_match(const LeadShape& lead, const Cards& lead_cards, const Cards& response_cards,
                    TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright::detail
