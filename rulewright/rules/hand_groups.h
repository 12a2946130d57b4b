// Where each effective suit lies in a hand kept in display order (trumps, then the suits in SUITS
// order, each strongest first): there every effective suit is one run of the hand, so a decision
// reads the led suit, the trumps or the non-trumps as a part of the hand instead of filtering it.
// The round that keeps the hand works the groups out once and takes each play's cards off them.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/trump.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rulewright {

class HandGroups {
 public:
  // The groups of `hand`; none when the hand is not in display order (or a card has no
  // strength under this trump).
  static std::optional<HandGroups> of(std::span<const Card> hand, TrumpSuit trump_suit,
                                      TrumpRank trump_rank);

  // The cards of one effective suit (a suit index, or EFFECTIVE_TRUMP) within `hand`, the hand
  // these groups describe.
  std::span<const Card> suit(std::span<const Card> hand, std::uint8_t effective_suit) const {
    const std::size_t g = group_of(effective_suit);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < g; ++i) begin += count_[i];
    return hand.subspan(begin, count_[g]);
  }
  std::span<const Card> trumps(std::span<const Card> hand) const { return hand.first(count_[0]); }
  std::span<const Card> non_trumps(std::span<const Card> hand) const {
    return hand.subspan(count_[0]);
  }

  // After `played` left the hand (which keeps its order).
  void remove(std::span<const Card> played, TrumpSuit trump_suit, TrumpRank trump_rank) {
    // Inline: it runs after every play, mostly for one card.
    const detail::TrumpFacts& facts = detail::facts_under(trump_suit, trump_rank);
    for (Card c : played) --count_[group_of(facts[detail::card_slot(c)].suit)];
  }

  friend bool operator==(const HandGroups&, const HandGroups&) = default;

 private:
  static constexpr std::size_t GROUPS = 5;
  static constexpr std::size_t group_of(std::uint8_t effective_suit) {
    return effective_suit == EFFECTIVE_TRUMP ? 0 : std::size_t{effective_suit} + 1;
  }
  // Cards per group: trumps, then the suits in SUITS order.
  std::array<std::uint8_t, GROUPS> count_{};
};

}  // namespace rulewright
