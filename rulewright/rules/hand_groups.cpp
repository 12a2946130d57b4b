#include <rulewright/rules/hand_groups.h>

#include <rulewright/rules/display_sort.h>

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
    const std::size_t group = f.sort_place / 16;
    ++groups.count_[group];
    if (++groups.copies_[detail::card_slot(c)] == 2) ++groups.pairs_[group];
  }
  return groups;
}

std::optional<HandGroups> HandGroups::sort(std::span<Card> hand, TrumpSuit trump_suit,
                                           TrumpRank trump_rank) {
  if (hand.size() < 16 || hand.size() > detail::COUNTING_SORT_MAX) {
    // Another sort for short and long lists: the groups are counted afterwards.
    detail::sort_by_sort_key(hand.data(), hand.size(), trump_suit, trump_rank);
    return of(hand, trump_suit, trump_rank);
  }
  HandGroups groups;
  detail::counting_sort_by_place(hand.data(), hand.size(),
                                 detail::facts_under(trump_suit, trump_rank),
                                 [&groups](Card c, const detail::CardFacts& f) {
                                   const std::size_t group = f.sort_place / 16;
                                   ++groups.count_[group];
                                   if (++groups.copies_[detail::card_slot(c)] == 2) {
                                     ++groups.pairs_[group];
                                   }
                                 });
  return groups;
}

bool HandGroups::take_out_many(Cards& hand, std::span<const Card> played,
                               const detail::TrumpFacts& facts) {
  if (played.empty()) return true;
  std::array<std::uint8_t, detail::CARD_SLOTS> owed{};
  std::size_t first_group = GROUPS;
  for (Card c : played) {
    if (++owed[detail::card_slot(c)] > copies_[detail::card_slot(c)]) return false;
    first_group = std::min(first_group, group_of(facts[detail::card_slot(c)].suit));
  }
  for (Card c : played) drop(c, group_of(facts[detail::card_slot(c)].suit));
  // The first copies of each played card go, in one pass from the first run they lie in; the
  // cards after the last of them move down as one block.
  Card* const end = hand.data() + hand.size();
  Card* kept = hand.data() + begin_of(first_group);
  std::size_t left = played.size();
  for (Card* c = kept; c != end; ++c) {
    std::uint8_t& n = owed[detail::card_slot(*c)];
    if (n == 0) {
      *kept++ = *c;
    } else if (--n, --left == 0) {
      kept = std::copy(c + 1, end, kept);
      break;
    }
  }
  hand.resize(static_cast<std::size_t>(kept - hand.data()));
  return true;
}

}  // namespace rulewright
