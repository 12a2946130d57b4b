// The suit a hand would declare, and the caller of a deal that no user takes part in.
#pragma once

#include <rulewright/rules/card.h>

#include <random>
#include <string_view>
#include <vector>

namespace rulewright {

// The suit with the most cards among the suits in which the hand holds a trump_rank card;
// ties and a hand without one go to the first in SUITS order.
std::string_view evaluate_hand_strength(const Cards& hand, std::string_view trump_rank);

struct TrumpChoice {
  int seat = 0;
  std::string_view trump_suit;
  std::string_view trump_rank;
};

// The first seat holding a LEAD_RANK card calls its strongest suit; if none holds one, seat 0
// and a suit drawn uniformly from SUITS with `rng`.
TrumpChoice choose_trump(const std::vector<Cards>& bots_hands, std::mt19937_64& rng);

}  // namespace rulewright
