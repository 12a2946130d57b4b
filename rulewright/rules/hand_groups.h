// Where each effective suit lies in a hand kept in display order (trumps, then the suits in SUITS
// order, each strongest first): there every effective suit is one run of the hand, so a decision
// reads the led suit, the trumps or the non-trumps as a part of the hand instead of filtering it.
// The round that keeps the hand works the groups out once and takes each play's cards off them,
// together with the copies held of each card, so a played card is looked for in its own run only.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/trump.h>

#include <algorithm>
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
  // Puts `hand` in display order (as sort_cards orders it) and gives its groups, counted in
  // the same pass; none for a hand of more cards than the groups count. Throws RulesError for
  // a card without strength under this trump.
  static std::optional<HandGroups> sort(std::span<Card> hand, TrumpSuit trump_suit,
                                        TrumpRank trump_rank);

  // The cards of one effective suit (a suit index, or EFFECTIVE_TRUMP) within `hand`, the hand
  // these groups describe.
  std::span<const Card> suit(std::span<const Card> hand, std::uint8_t effective_suit) const {
    const std::size_t g = group_of(effective_suit);
    return hand.subspan(begin_of(g), count_[g]);
  }
  std::span<const Card> trumps(std::span<const Card> hand) const { return hand.first(count_[0]); }
  std::span<const Card> non_trumps(std::span<const Card> hand) const {
    return hand.subspan(count_[0]);
  }

  // The copies of `card` in the hand.
  std::uint8_t copies(Card card) const { return copies_[detail::card_slot(card)]; }
  // Whether the hand holds some card more than once; the same among its non-trumps, and among
  // its trumps other than the jokers.
  bool holds_two_equal() const {
    for (std::uint8_t n : pairs_) {
      if (n != 0) return true;
    }
    return false;
  }
  bool holds_two_equal_non_trumps() const {
    for (std::size_t g = 1; g < GROUPS; ++g) {
      if (pairs_[g] != 0) return true;
    }
    return false;
  }
  bool holds_two_equal_trumps_past_jokers() const {
    return pairs_[0] - (copies(SMALL_JOKER) >= 2 ? 1 : 0) - (copies(BIG_JOKER) >= 2 ? 1 : 0) > 0;
  }

  // After `played` left the hand (which keeps its order).
  void remove(std::span<const Card> played, TrumpSuit trump_suit, TrumpRank trump_rank) {
    const detail::TrumpFacts& facts = detail::facts_under(trump_suit, trump_rank);
    for (Card c : played) drop(c, group_of(facts[detail::card_slot(c)].suit));
  }

  // Takes `played` out of `hand` (the hand these groups describe), each card's first copy still
  // in the hand, and the groups down with it. False, with the hand and the groups unchanged,
  // when the hand holds some card fewer times than `played` names it.
  bool take_out(Cards& hand, std::span<const Card> played, TrumpSuit trump_suit,
                TrumpRank trump_rank) {
    return take_out(hand, played, detail::facts_under(trump_suit, trump_rank));
  }
  // The same with the card facts of the trump (detail::facts_under) looked up already.
  bool take_out(Cards& hand, std::span<const Card> played, const detail::TrumpFacts& facts) {
    // Inline for the common single: its run is searched and the hand closes up over it.
    if (played.size() != 1) return take_out_many(hand, played, facts);
    const Card card = played.front();
    if (copies(card) == 0) return false;
    const std::size_t g = group_of(facts[detail::card_slot(card)].suit);
    Card* at = hand.data() + begin_of(g);
    while (*at != card) ++at;
    std::copy(at + 1, hand.data() + hand.size(), at);
    hand.pop_back();
    drop(card, g);
    return true;
  }

  friend bool operator==(const HandGroups&, const HandGroups&) = default;

 private:
  static constexpr std::size_t GROUPS = 5;
  static constexpr std::size_t group_of(std::uint8_t effective_suit) {
    return effective_suit == EFFECTIVE_TRUMP ? 0 : std::size_t{effective_suit} + 1;
  }
  std::size_t begin_of(std::size_t group) const {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < group; ++i) begin += count_[i];
    return begin;
  }
  // One copy of `card`, of group `group`, left the hand.
  void drop(Card card, std::size_t group) {
    --count_[group];
    if (copies_[detail::card_slot(card)]-- == 2) --pairs_[group];
  }
  bool take_out_many(Cards& hand, std::span<const Card> played, const detail::TrumpFacts& facts);

  // Cards per group: trumps, then the suits in SUITS order.
  std::array<std::uint8_t, GROUPS> count_{};
  // Copies held of each card, by its place in the card-facts tables.
  std::array<std::uint8_t, detail::CARD_SLOTS> copies_{};
  // Cards held more than once, per group.
  std::array<std::uint8_t, GROUPS> pairs_{};
};

}  // namespace rulewright
