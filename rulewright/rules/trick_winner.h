// Who takes a trick: only follows that match the lead's pattern compete, and an equal strength
// never displaces an earlier play.
#pragma once

#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

namespace rulewright {

// The player number of the winning play. Throws RulesError for an empty trick or an empty lead.
int get_winner(const Trick& trick, TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright
