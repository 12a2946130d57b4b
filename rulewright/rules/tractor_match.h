// Whether a follow has the lead's shape: cutting tractors into runs of wanted lengths, the
// first way to answer the lead's tractors, and the exact pattern match of a follow.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/trump.h>

#include <string_view>
#include <vector>

namespace rulewright {

// A way: one piece (a run of pair cards) per wanted length, in the order of the lengths.
using TractorWay = std::vector<Cards>;

// Every way to take, for each length in turn, a piece of that length from the tractors (what is
// left of a cut tractor is joined into one list). No lengths: one empty way.
std::vector<TractorWay> split_tractor_by_lengths(const std::vector<Cards>& response_tractors,
                                                 const std::vector<int>& lengths);

// The first way to answer the lead's tractors (by their lengths) from the candidate's tractors,
// or an empty way when there is none or the lead has no tractors.
TractorWay find_tractor_follow_response(const std::vector<Cards>& lead_tractors,
                                        const std::vector<Cards>& candidate_tractors);

// Same size, one effective suit (the lead's or trumps) and the lead's pattern, with the throw
// equivalences. Throws RulesError when both lead and response are empty.
bool is_exact_pattern_match(std::string_view lead_pattern, const Cards& lead_cards,
                            const Cards& response_cards, TrumpSuit trump_suit,
                            TrumpRank trump_rank);

}  // namespace rulewright
