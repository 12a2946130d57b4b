// Internal to the rules: the steps shared by pattern naming, the exact match and the follow
// search, on plain arrays so the searches can judge many selections without building lists.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rulewright::detail {

// The tractor walk over a pair list given as strengths and effective suits in pair-list order:
// for each tractor found, its first index and its length (2 or 3), appended to `runs`.
struct Run {
  std::uint8_t start;
  std::uint8_t length;
};
void chain_tractors(const int* values, const std::uint8_t* suits, std::size_t n,
                    std::vector<Run>& runs);

// The pattern name of a play of `card_count` cards (>= 2) of one effective suit.
std::string_view flush_shape_name(bool has_singles, std::size_t pair_count,
                                  std::size_t tractor_count, std::size_t tractor_entries);

// Whether tractors of `have` lengths can answer tractors of `want` lengths, each piece cut from
// one tractor with the rest of a cut tractor kept as one (the non-emptiness of
// find_tractor_follow_response, which depends on the lengths alone).
bool tractor_lengths_answer(const std::vector<int>& want, const std::vector<int>& have);

// What the exact match reads of the lead, computed once.
struct LeadShape {
  std::string_view pattern;
  std::size_t pair_count = 0;
  std::vector<int> tractor_lengths;
};

// Steps 5 onwards of the exact match: a response of the right size in an allowed suit, named
// `response_pattern`, with its pair count and tractor lengths.
bool shape_matches(const LeadShape& lead, std::string_view response_pattern,
                   std::size_t response_pairs, const std::vector<int>& response_tractor_lengths);

// The lead's shape from its cards.
LeadShape lead_shape(const Cards& lead_cards, TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright::detail
