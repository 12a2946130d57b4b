#include <rulewright/rules/card_strength.h>

#include <rulewright/rules/errors.h>

#include <algorithm>
#include <string>

namespace rulewright {

namespace detail {
void throw_unknown_trump_rank() { throw RulesError("trump_rank is not a rank of RANKS"); }
}  // namespace detail

int point_value(Card card) {
  switch (card.rank_index()) {
    case 3:  // "5"
      return 5;
    case 8:   // "10"
    case 11:  // "K"
      return 10;
    default:
      return 0;
  }
}

std::string_view get_card_suit(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  return is_trump(card, trump_suit, trump_rank) ? TRUMP : card.suit();
}

Cards get_cards_of_suit(const Cards& cards, std::string_view suit, TrumpSuit trump_suit,
                        TrumpRank trump_rank) {
  bool want_trumps = suit == TRUMP;
  int plain = -1;
  if (!want_trumps) {
    const TrumpSuit as_suit(suit);  // throws for a text that names no suit
    if (as_suit == trump_suit) {
      want_trumps = true;
    } else if (!as_suit.is_joker_declared()) {
      plain = as_suit.code();
    }
  }
  Cards kept;
  for (Card c : cards) {
    const bool trump = is_trump(c, trump_suit, trump_rank);
    if (want_trumps ? trump : (!trump && c.suit_index() == plain)) kept.push_back(c);
  }
  if (kept.size() >= 2) {
    std::stable_sort(kept.begin(), kept.end(), [&](Card a, Card b) {
      return card_value(a, trump_suit, trump_rank) > card_value(b, trump_suit, trump_rank);
    });
  }
  return kept;
}

SortKey card_sort_key(Card card, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const int strength = card_value(card, trump_suit, trump_rank);
  if (is_trump(card, trump_suit, trump_rank)) return {0, -1, -strength};
  // Suit priority ♠ 4, ♥ 3, ♣ 2, ♦ 1, negated.
  return {1, card.suit_index() - 4, -strength};
}

Cards sort_cards(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  std::vector<std::pair<SortKey, Card>> keyed;
  keyed.reserve(cards.size());
  for (Card c : cards) keyed.emplace_back(card_sort_key(c, trump_suit, trump_rank), c);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Cards out;
  out.reserve(cards.size());
  for (const auto& kc : keyed) out.push_back(kc.second);
  return out;
}

}  // namespace rulewright
