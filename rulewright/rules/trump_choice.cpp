#include <rulewright/rules/trump_choice.h>

#include <rulewright/rules/random.h>

#include <array>

namespace rulewright {

std::string_view evaluate_hand_strength(const Cards& hand, std::string_view trump_rank) {
  std::array<int, 4> suit_counts{};
  std::array<int, 6> cards_of_suit{};  // jokers count under their own "suits", never chosen
  // Compared by index: a text outside RANKS (a joker's included) names no suit card.
  const int rank = rank_index_of(trump_rank);
  for (Card c : hand) ++cards_of_suit[c.suit_index()];
  for (Card c : hand) {
    if (c.rank_index() == rank && c.suit_index() < 4) {
      suit_counts[c.suit_index()] = cards_of_suit[c.suit_index()];
    }
  }
  std::size_t best = 0;
  for (std::size_t s = 1; s < suit_counts.size(); ++s) {
    if (suit_counts[s] > suit_counts[best]) best = s;
  }
  return SUITS[best];
}

TrumpChoice choose_trump(const std::vector<Cards>& bots_hands, std::mt19937_64& rng) {
  static const int lead_rank = rank_index_of(LEAD_RANK);
  for (std::size_t i = 0; i < bots_hands.size(); ++i) {
    for (Card c : bots_hands[i]) {
      if (c.rank_index() == lead_rank) {
        return {static_cast<int>(i), evaluate_hand_strength(bots_hands[i], LEAD_RANK), LEAD_RANK};
      }
    }
  }
  return {0, SUITS[draw_below(rng, SUITS.size())], LEAD_RANK};
}

}  // namespace rulewright
