// Points of a trick (or of the bottom, passed as one play) and the attackers' round total.
#pragma once

#include <rulewright/rules/trick.h>

#include <cstdint>

namespace rulewright {

// Sum of point_value over every card of every play.
int calculate_score(const Trick& trick);

// table_score + bottom_score * 2^last_trick_length. Throws RulesError for a negative length or
// a total that does not fit in 64 bits.
std::int64_t calculate_total_score(std::int64_t table_score, std::int64_t bottom_score,
                                   int last_trick_length);

}  // namespace rulewright
