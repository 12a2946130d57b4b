#include <rulewright/rules/hand_groups.h>

namespace rulewright {

std::optional<HandGroups> HandGroups::of(std::span<const Card> hand, TrumpSuit trump_suit,
                                         TrumpRank trump_rank) {
  if (hand.size() > 255) return std::nullopt;
  const detail::TrumpFacts& facts = detail::facts_under(trump_suit, trump_rank);
  HandGroups groups;
  std::uint8_t last_place = 0;
  for (Card c : hand) {
    const detail::CardFacts& f = facts[detail::card_slot(c)];
    // Display order is ascending sort places; a place's group is its sixteen.
    if (f.value == 0 || f.sort_place < last_place) return std::nullopt;
    last_place = f.sort_place;
    ++groups.count_[f.sort_place / 16];
  }
  return groups;
}

}  // namespace rulewright
