// The combination search of the lead: the first combination of 6, then 4, then 2 candidate
// cards (positions in lexicographic order) whose pattern is the one asked for, with the big
// joker held back while enough other candidates remain.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <optional>
#include <span>
#include <string_view>

namespace rulewright {

// `pattern_type` is "tractor" or "pairs". Returns the combination's cards in candidate order,
// or no value. Builds the answer from the candidates' pairs instead of judging every
// combination; candidates holding a card more than twice take the exhaustive search.
std::optional<Cards> try_play_pattern(std::span<const Card> candidates,
                                      std::string_view pattern_type, TrumpSuit trump_suit,
                                      TrumpRank trump_rank);

// The same into `out` (its storage reused); false, with `out` untouched, for no value.
bool try_play_pattern_into(std::span<const Card> candidates, std::string_view pattern_type,
                           TrumpSuit trump_suit, TrumpRank trump_rank, Cards& out);

// The tractor search, then, when it finds none, the pairs search, on one look at the
// candidates: the lead's steps.
bool try_tractor_then_pairs(std::span<const Card> candidates, TrumpSuit trump_suit,
                            TrumpRank trump_rank, Cards& out);

// The same answer by judging every combination with detect_pattern (up to C(25, 6) of them).
std::optional<Cards> try_play_pattern_exhaustive(std::span<const Card> candidates,
                                                 std::string_view pattern_type,
                                                 TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright
