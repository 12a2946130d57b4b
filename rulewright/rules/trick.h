// A trick: the plays in play order, each (player number, cards); the first play is the lead.
#pragma once

#include <rulewright/rules/card.h>

#include <utility>
#include <vector>

namespace rulewright {

using Play = std::pair<int, Cards>;
using Trick = std::vector<Play>;

}  // namespace rulewright
