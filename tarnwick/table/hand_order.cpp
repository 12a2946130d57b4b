/*
 * Decides how a hand is laid out, which of its positions stand raised and which picture file a
 * card uses. Sorting moves cards, so positions must be worked out on the hand after it is sorted.
 * Both ordering and picture names count suit index 0 as 5, behind suits 1 to 4.
 */
#include <tarnwick/shell/round_state.h>
#include <tarnwick/table/hand_order.h>

#include <algorithm>

namespace tarnwick::table {

using rulewright::Card;
using rulewright::Cards;

Cards& sort_trump_rank_in_hand(Cards& hand, std::string_view trump_rank,
                               const std::optional<std::string>& trump_suit) {
  const auto is_rank = [trump_rank](const Card& c) { return c.rank() == trump_rank; };
  const auto first = std::find_if(hand.begin(), hand.end(), is_rank);
  if (first == hand.end()) return hand;
  // base() of the reverse match points one past the last trump-rank card, so last - first is the
  // length of the whole stretch.
  const auto last = std::find_if(hand.rbegin(), hand.rend(), is_rank).base();
  if (last - first < 2) return hand;
  const auto suit_number = [](const Card& c) {
    const int n = shell::suit_index(c.suit());
    return n == 0 ? 5 : n;
  };
  const bool joker_trump = trump_suit == "BJ" || trump_suit == "RJ";
  // With ♥ as trump, 2♠ 2♥ 2♦ becomes 2♥ 2♠ 2♦.
  std::stable_sort(first, last, [&](const Card& a, const Card& b) {
    if (!joker_trump) {
      const int ta = a.suit() == trump_suit ? 0 : 1;
      const int tb = b.suit() == trump_suit ? 0 : 1;
      if (ta != tb) return ta < tb;
    }
    return suit_number(a) < suit_number(b);
  });
  return hand;
}

std::vector<bool> raised_positions(const Cards& hand, const Cards& selection,
                                   const std::vector<bool>& previous) {
  std::vector<bool> raised(hand.size(), false);
  Cards wanted = selection;
  const auto take = [&wanted](const Card& c) {
    const auto it = std::find(wanted.begin(), wanted.end(), c);
    if (it == wanted.end()) return false;
    wanted.erase(it);
    return true;
  };
  // Earlier raised positions claim their cards first: with two equal cards, the right one raised
  // and one selected, the right one stays up.
  for (std::size_t i = 0; i < hand.size() && i < previous.size(); ++i)
    if (previous[i] && take(hand[i])) raised[i] = true;
  for (std::size_t i = 0; i < hand.size(); ++i)
    if (!raised[i] && take(hand[i])) raised[i] = true;
  return raised;
}

std::string card_picture_name(const Card& card) {
  if (card.is_joker()) return std::string(card.rank()) + ".png";
  const int n = shell::suit_index(card.suit());
  return std::string(card.rank()) + std::to_string(n == 0 ? 5 : n) + ".png";
}

}  // namespace tarnwick::table
